#pragma once
// The texts start-up writes to standard error, exactly as users and scripts see them.

#include <string_view>

namespace velka::app {

// Followed by the ServiceOrigins failure text and a line feed.
inline constexpr std::string_view kInvalidBuildConfiguration =
    "KELU Velka Launcher: invalid build configuration: ";
// Followed by ": " and the framework's description of the error.
inline constexpr std::string_view kErrorWhileRunning = "error while running KELU Velka Launcher";
inline constexpr std::string_view kContextThreadFailed = "unable to create thread with 8MiB stack";
inline constexpr std::string_view kMainWindowConfigMissing = "main window config missing";
inline constexpr std::string_view kMainWindowLabel = "main";

}  // namespace velka::app
