#pragma once
// The command line a verified package is started with. An executable installer is started itself; a
// Windows Installer package through the system's msiexec, which gets the package path among its
// parameters.

#include "update/install_settings.hpp"
#include "update/installer_kind.hpp"

#include <string>
#include <string_view>

namespace velka::update {

// The parameters, joined by single spaces. `package_path` is where the package was written.
std::string installer_parameters(InstallerKind kind, std::string_view package_path,
                                 const InstallSettings& settings);

// One argument for an executable installer's command line: as it is, or inside double quotes (with
// backslashes and quotes escaped as the Windows command-line parser reads them) when it is empty or
// holds a space, tab, line break, slash or double quote.
std::string quote_installer_argument(std::string_view argument);

}  // namespace velka::update
