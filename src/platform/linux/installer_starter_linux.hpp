#pragma once
// Update packages are Windows installers; no kind of them can be started here, so every start is
// refused and the launcher keeps running.

#include "platform/installer_starter.hpp"

namespace velka::platform {

class RefusingInstallerStarter final : public InstallerStarter {
  public:
    Result<Ok, std::string> start(InstallerProgram program, const std::string& package_path,
                                  const std::string& parameters) override;
};

}  // namespace velka::platform
