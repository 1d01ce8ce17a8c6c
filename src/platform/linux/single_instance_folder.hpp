#pragma once
// The private folder that holds the single-instance lock and hand-over socket of one user.
//
// Whoever can write into the folder could take the lock before the launcher starts or put a socket of
// their own where a second start looks for the first: so the folder must belong to the user alone.

#include "core/result.hpp"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velka::platform {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// $XDG_RUNTIME_DIR when it is an absolute path to a directory owned by `uid` that no one else may
// enter or write; else the folder "<identifier>-<uid>" under `fallback_root`, created with mode 0700 when
// missing and refused (an error) when it exists but is a link, not a directory, someone else's or open
// to others.
Result<std::string, std::string> single_instance_folder(std::string_view identifier,
                                                        const EnvironmentLookup& environment, uid_t uid,
                                                        const std::string& fallback_root = "/tmp");

}  // namespace velka::platform
