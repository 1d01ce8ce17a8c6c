#pragma once
// How a verified update is handed to its installer: what the build configures and what the check
// captured about the running process.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::update {

// The installer's user interface: a progress window without questions, nothing at all, or its basic
// interface.
enum class InstallMode { passive, quiet, basic_ui };

// "passive", "quiet" or "basicUi", as the configuration writes them; nothing for any other text.
std::optional<InstallMode> parse_install_mode(std::string_view text);

struct InstallSettings {
    // The minisign public key packages must be signed with (base64 of the key file).
    std::string pubkey;
    bool require_signed_version = true;
    InstallMode install_mode = InstallMode::passive;
    // Extra installer arguments from the configuration (none in this build).
    std::vector<std::string> installer_arguments;
    // The launcher's own command-line arguments after the program path, as they were at the check;
    // the installer hands them to the launcher it starts again.
    std::vector<std::string> launch_arguments;
    // Ask the installer to start the launcher again when it has finished.
    bool relaunch = true;
};

}  // namespace velka::update
