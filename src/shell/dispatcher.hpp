#pragma once
// The one command handler the page's channel calls. Immediate commands answer before it returns;
// every other command becomes a detached task on the runtime that answers when it ends. The
// dispatcher keeps no state and never waits for, or cancels, a task.

#include "platform/command_channel.hpp"
#include "shell/app_state.hpp"

namespace velka::shell {

// False when the name is not a command: nothing is answered, the channel reports the unknown name.
bool dispatch_command(AppState& state, platform::CommandCall call);

}  // namespace velka::shell
