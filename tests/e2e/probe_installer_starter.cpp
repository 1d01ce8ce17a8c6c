/*
 * Records each installer start as one JSON line appended to the results file named when the
 * starter is built, then passes the call on to the refusing starter, so the start is refused
 * whether or not anything was recorded.
 */
#include "probe_installer_starter.hpp"

#include "platform/linux/installer_starter_linux.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace velka::e2e {

ProbeInstallerStarter::ProbeInstallerStarter() {
    if (const char* path = std::getenv("VELKA_PROBE_RESULTS")) results_path_ = path;
}

Result<Ok, std::string> ProbeInstallerStarter::start(platform::InstallerProgram program,
                                                     const std::string& package_path,
                                                     const std::string& parameters) {
    if (!results_path_.empty()) {
        std::error_code ignored;
        // The error_code form does not throw, so a missing or unreadable package is still
        // recorded, with packageBytes -1.
        const auto size = std::filesystem::file_size(package_path, ignored);
        const nlohmann::json line = {
            {"event", "installer"},
            {"program", program == platform::InstallerProgram::package ? "package" : "msiexec"},
            {"parameters", parameters},
            {"packageBytes", ignored ? -1 : static_cast<long long>(size)},
        };
        // One short line in append mode: it cannot interleave with the probe's own lines.
        std::ofstream(results_path_, std::ios::app) << line.dump() << '\n';
    }
    // The refusal is returned unchanged, so callers see the same error as in the release.
    return platform::RefusingInstallerStarter().start(program, package_path, parameters);
}

}  // namespace velka::e2e
