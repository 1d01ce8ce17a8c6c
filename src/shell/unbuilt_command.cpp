/*
 * Bodies for commands not built yet, one for each body kind; both ignore state and arguments and
 * answer internal.
 */
#include "shell/unbuilt_command.hpp"

namespace velka::shell {

CommandReply unbuilt_immediate_command(AppState&, const CommandArgs&) {
    return fail(errors::internal());
}

asio::awaitable<CommandReply> unbuilt_task_command(AppState&, CommandArgs) {
    co_return fail(errors::internal());
}

}  // namespace velka::shell
