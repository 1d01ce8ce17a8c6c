#pragma once
// The updater as the build configures it: where the manifest is published, the key packages must be
// signed with, and how an installer is run.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "update/install_settings.hpp"

#include <string>
#include <vector>

namespace velka::update {

// The updater settings of the application configuration.
struct UpdaterConfig {
    std::vector<std::string> endpoints;  // may name "{{current_version}}" and the other placeholders
    std::string pubkey;                  // base64 of the minisign public-key file
    bool require_signed_version = true;
    std::string install_mode;  // "passive", "quiet" or "basicUi"
};

struct Updater {
    std::vector<std::string> endpoints;
    // The host of the (first) endpoint: the only host a download link may name.
    std::string update_host;
    InstallSettings install;
};

// Checks the settings: at least one endpoint, every endpoint an https URL, a known install mode. Else
// "updater" / "Оновлення недоступні". `launch_arguments` are the launcher's own, kept for the installer.
Result<Updater, CommandError> build_updater(const UpdaterConfig& config,
                                            std::vector<std::string> launch_arguments);

}  // namespace velka::update
