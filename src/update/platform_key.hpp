#pragma once
// The key under which a per-platform update manifest lists this build's package.

#include <string>

namespace velka::update {

// The operating system name, a hyphen and the processor name of the build target: "windows-x86_64" in
// the Windows build. The build records no installer kind, so there is no kind-suffixed key to try first.
std::string build_platform_key();

}  // namespace velka::update
