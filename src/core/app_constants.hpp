#pragma once
// Facts about this build that several modules report (app_info, the HTTP user agent, the updater).

#include <string_view>

#include "core/build_version.hpp"

namespace velka::app {

inline constexpr std::string_view kProductName = "KELU Velka";
inline constexpr std::string_view kVersion = kBuildVersion;
inline constexpr std::string_view kIdentifier = "com.tamrahallorine.velka.launcher";

// The build target's own operating system and architecture, as app_info and the user agent name them.
#if defined(_WIN32)
inline constexpr std::string_view kOsName = "windows";
#else
inline constexpr std::string_view kOsName = "linux";
#endif
#if defined(__x86_64__) || defined(_M_X64)
inline constexpr std::string_view kArch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
inline constexpr std::string_view kArch = "aarch64";
#else
#error "unsupported architecture"
#endif

}  // namespace velka::app
