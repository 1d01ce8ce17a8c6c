#pragma once
// What kind of Windows installer a downloaded package is, told by its first bytes alone: the URL and
// the manifest cannot make a package be started another way.

#include "formats/bytes.hpp"

#include <optional>
#include <string_view>

namespace velka::update {

enum class InstallerKind {
    executable,         // "MZ": a program that installs itself
    windows_installer,  // the compound-file signature: a package for the system's msiexec
};

// Nothing for any other start, or fewer bytes than a signature.
std::optional<InstallerKind> detect_installer_kind(ByteView package);

// ".exe" or ".msi".
std::string_view installer_extension(InstallerKind kind);

}  // namespace velka::update
