#pragma once
// Starts a verified update installer with ShellExecuteW and the verb "open": an executable installer
// itself, a Windows Installer package through the msiexec.exe of the system folder.

#include "platform/installer_starter.hpp"

#include <optional>
#include <string>

namespace velka::platform::windows {

// The system folder's msiexec.exe (GetSystemDirectoryW): never one found through the search path or
// through an environment variable that whoever started the launcher could have set.
std::optional<std::wstring> system_msiexec_path();

class ShellInstallerStarter final : public InstallerStarter {
  public:
    // Shown normally (SW_SHOW), no working folder; started when ShellExecuteW answers above 32.
    Result<Ok, std::string> start(InstallerProgram program, const std::string& package_path,
                                  const std::string& parameters) override;
};

}  // namespace velka::platform::windows
