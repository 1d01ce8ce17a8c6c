#pragma once
// What the commands share for the life of the process, composed once at start-up. It must outlive
// every command task, so start-up stops the runtime before it lets go of the state.

#include "platform/opener.hpp"
#include "runtime/runtime.hpp"

namespace velka::shell {

struct AppState {
    runtime::Runtime& runtime;
    platform::Opener& opener;
    // The session module adds the shared TokenStore here: the `tokens` argument of the command table.
    // The update module adds the shared PendingUpdate here: the `pending` argument of the command table.
};

}  // namespace velka::shell
