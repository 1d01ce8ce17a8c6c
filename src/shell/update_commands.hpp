#pragma once
// check_update and install_update as the command table runs them, on the build's updater settings and
// the shared PendingUpdate.

#include "shell/app_state.hpp"
#include "shell/command_args.hpp"
#include "shell/command_reply.hpp"
#include "update/updater.hpp"

#include <asio/awaitable.hpp>

namespace velka::shell {

// Whether this build has a real update channel: its API base and its embedded configuration text.
// Evaluated anew on every call; cheap.
bool updates_configured();

// The updater settings of the application configuration.
const update::UpdaterConfig& build_updater_config();

// UpdateCheck, or an "updater" CommandError.
asio::awaitable<CommandReply> check_update_command(AppState& state, CommandArgs args);

// Answers only when the installation fails: on success the process has ended.
asio::awaitable<CommandReply> install_update_command(AppState& state, CommandArgs args);

}  // namespace velka::shell
