/*
 * Looks up the call's name in the command table and runs the command either at once on this thread
 * or as a detached task on the runtime's executor, depending on which body kind the table holds.
 */
#include "shell/dispatcher.hpp"

#include "runtime/runtime.hpp"
#include "shell/command_runner.hpp"
#include "shell/command_table.hpp"

#include <variant>

namespace velka::shell {

bool dispatch_command(AppState& state, platform::CommandCall call) {
    const CommandSpec* spec = find_command(call.name);
    if (spec == nullptr) return false;

    // The variant holds one of exactly two body kinds, so anything that is not immediate is a task
    // body.
    if (const auto* immediate = std::get_if<ImmediateBody>(&spec->body)) {
        run_immediate(state, *spec, *immediate, std::move(call));
    } else {
        const TaskBody task = std::get<TaskBody>(spec->body);
        runtime::spawn_detached(state.runtime.executor(), run_task(state, *spec, task, std::move(call)));
    }
    return true;
}

}  // namespace velka::shell
