#pragma once
// The body of a command whose module has not landed yet. It runs after the arguments were read, so
// argument refusals are already final, and it answers "internal": no command pretends to succeed.

#include "shell/app_state.hpp"
#include "shell/command_args.hpp"
#include "shell/command_reply.hpp"

#include <asio/awaitable.hpp>

namespace velka::shell {

CommandReply unbuilt_immediate_command(AppState& state, const CommandArgs& args);
asio::awaitable<CommandReply> unbuilt_task_command(AppState& state, CommandArgs args);

}  // namespace velka::shell
