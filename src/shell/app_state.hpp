#pragma once
// What the commands share for the life of the process, composed once at start-up. It must outlive
// every command task, so start-up stops the runtime before it lets go of the state.

#include "games/games_context.hpp"
#include "games/ping_state.hpp"
#include "platform/credential_store.hpp"
#include "platform/opener.hpp"
#include "runtime/runtime.hpp"
#include "session/session_services.hpp"
#include "session/token_store.hpp"
#include "update/pending_update.hpp"
#include "update/update_install.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velka::shell {

struct AppState {
    runtime::Runtime& runtime;
    platform::Opener& opener;
    // The session token cache over the OS credential store: the `tokens` argument of the command table.
    std::shared_ptr<session::TokenStore> tokens{};
    // What the session commands use besides their arguments (HTTP client, endpoints, window focus...).
    // Start-up sets both; without them the session commands answer "internal".
    std::optional<session::SessionServices> session{};
    // The store behind `tokens`: diagnostics reads the token's entry directly, without the store's mutex.
    // Start-up sets it; without it diagnostics answers "internal".
    platform::CredentialStore* credentials = nullptr;
    // The release found by the last successful update check: the `pending` argument of the command table.
    std::shared_ptr<update::PendingUpdate> pending = std::make_shared<update::PendingUpdate>();
    // The launcher's command-line arguments after the program path; a found release keeps them for the
    // installer, which starts the launcher again with them.
    std::vector<std::string> launch_arguments{};
    // How an installation hands over to the installer; start-up adds the platform's starter and the
    // framework's clean-up.
    update::InstallerHandOver installer{nullptr, nullptr, &update::end_process_for_installer, {}};
    // Game detection on the blocking pool, over where this machine keeps Steam and Minecraft; start-up
    // sets it with the platform's back-ends. Without it the game commands answer "internal".
    std::optional<games::GamesContext> games{};
    // ping_server's endpoint cache and permits. It holds suspended waiters, so it must go before the
    // runtime does: it lives here, not in a static.
    games::LazyPingState ping{};
};

}  // namespace velka::shell
