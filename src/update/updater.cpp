/*
 * Checks the build's updater configuration and turns it into an Updater. Every endpoint must parse
 * as an https URL with a host, and the install mode must be known. The first endpoint's host
 * becomes the only host a download link may name. Any failure gives the same updater_unavailable
 * error.
 */
#include "update/updater.hpp"

#include "formats/url.hpp"

namespace velka::update {

Result<Updater, CommandError> build_updater(const UpdaterConfig& config,
                                            std::vector<std::string> launch_arguments) {
    if (config.endpoints.empty()) return fail(errors::updater_unavailable());
    Updater updater;
    for (const auto& endpoint : config.endpoints) {
        const auto url = net::parse_url(endpoint);
        if (!url || url->scheme() != "https" || url->hostname().empty())
            return fail(errors::updater_unavailable());
        // Only the first endpoint sets the host; later endpoints are still checked for https but
        // may name other hosts.
        if (updater.update_host.empty()) updater.update_host = std::string(url->hostname());
    }
    const auto mode = parse_install_mode(config.install_mode);
    if (!mode) return fail(errors::updater_unavailable());
    updater.endpoints = config.endpoints;
    updater.install = InstallSettings{
        .pubkey = config.pubkey,
        .require_signed_version = config.require_signed_version,
        .install_mode = *mode,
        .installer_arguments = {},
        .launch_arguments = std::move(launch_arguments),
        .relaunch = true,
    };
    return updater;
}

}  // namespace velka::update
