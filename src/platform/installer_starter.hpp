#pragma once
// Starts a downloaded, verified update installer and returns without waiting for it.

#include "core/result.hpp"

#include <string>

namespace velka::platform {

enum class InstallerProgram {
    package,  // the package is a program: start the file itself
    msiexec,  // the package is a Windows Installer package: start the system's msiexec.exe, taken
              // from the system directory, never found through the search path
};

class InstallerStarter {
  public:
    virtual ~InstallerStarter() = default;

    // `package_path` is the written package; `parameters` the whole parameter text (for msiexec it names
    // the package itself). Blocks briefly: callers run it on the blocking pool. The failure text is for
    // diagnostics only; it never reaches the user.
    virtual Result<Ok, std::string> start(InstallerProgram program, const std::string& package_path,
                                          const std::string& parameters) = 0;
};

}  // namespace velka::platform
