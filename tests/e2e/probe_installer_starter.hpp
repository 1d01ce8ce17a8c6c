#pragma once
// Test-only installer starter of the probe executable: appends what an installer would be started with
// to the probe's results file ({"event":"installer","program","parameters","packageBytes"}), then refuses
// the start exactly as the Linux launcher does, so the installation fails as it does in the release.

#include "platform/installer_starter.hpp"

#include <string>

namespace velka::e2e {

class ProbeInstallerStarter final : public platform::InstallerStarter {
  public:
    // Reads VELKA_PROBE_RESULTS; without it nothing is recorded.
    ProbeInstallerStarter();

    Result<Ok, std::string> start(platform::InstallerProgram program, const std::string& package_path,
                                  const std::string& parameters) override;

  private:
    std::string results_path_;
};

}  // namespace velka::e2e
