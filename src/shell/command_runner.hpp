#pragma once
// Carries one recognised call from reading its arguments to its one answer on the call's responder:
// a refusal text, the command's JSON result, or its CommandError as {"code", "message"}.

#include "platform/command_channel.hpp"
#include "shell/app_state.hpp"
#include "shell/command_table.hpp"

#include <asio/awaitable.hpp>

namespace velka::shell {

void run_immediate(AppState& state, const CommandSpec& spec, ImmediateBody body, platform::CommandCall call);

// `state` and `spec` must outlive the task: the state lives until the runtime stops, the spec is static.
asio::awaitable<void> run_task(AppState& state, const CommandSpec& spec, TaskBody body,
                               platform::CommandCall call);

}  // namespace velka::shell
