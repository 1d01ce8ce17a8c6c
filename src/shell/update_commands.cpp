/*
 * Runs the two update commands on the build's settings. updates_configured checks the API base and
 * the embedded configuration text, and build_updater_config copies the updater section of the
 * application configuration once. check_update_command calls update::check_update with the update
 * transport and state.pending. install_update_command hands state.pending, the installer and the
 * blocking pool to update::install_update. state.pending is the state the two commands share.
 */
#include "shell/update_commands.hpp"

#include "net/service_origins.hpp"
#include "shell/app_context.hpp"
#include "update/update_check.hpp"
#include "update/update_install.hpp"
#include "update/update_transport.hpp"
#include "update/updates_configured.hpp"

namespace velka::shell {

bool updates_configured() {
    return update::updates_configured(net::api_base_text(), config_json_text());
}

const update::UpdaterConfig& build_updater_config() {
    // A function-local static: the settings are read on the first call only, with thread-safe
    // initialisation, and later calls return the same object, so later configuration changes are
    // not seen.
    static const update::UpdaterConfig config = [] {
        const auto settings = app_config().updater;
        return update::UpdaterConfig{
            .endpoints = settings.endpoints,
            .pubkey = settings.pubkey,
            .require_signed_version = settings.require_signed_version,
            .install_mode = settings.install_mode,
        };
    }();
    return config;
}

asio::awaitable<CommandReply> check_update_command(AppState& state, CommandArgs) {
    update::UpdateCheckRequest request{
        .configured = updates_configured(),
        .config = build_updater_config(),
        .launch_arguments = state.launch_arguments,
    };
    auto checked =
        co_await update::check_update(std::move(request), &update::update_transport, state.pending);
    if (!checked) co_return fail(std::move(checked).error());
    co_return update::to_json(checked.value());
}

asio::awaitable<CommandReply> install_update_command(AppState& state, CommandArgs) {
    auto installed = co_await update::install_update(state.pending, &update::update_transport,
                                                     state.installer, state.runtime.blocking_pool());
    if (!installed) co_return fail(std::move(installed).error());
    // Only where ending the process returns (never in the application itself).
    co_return nlohmann::ordered_json(nullptr);
}

}  // namespace velka::shell
