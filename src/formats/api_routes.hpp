#pragma once
// What the interface may ask the platform API for: the fixed allow-list of routes and the strict
// grammar of paths and queries. Pure checks, no I/O: a refused request touches neither the network nor
// the credential store.

#include "core/command_error.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace velka::session {

// The whole path argument (path and query together) may be this long.
inline constexpr std::size_t kMaxApiPathBytes = 512;

// True when (method, path) is a row of the exact-route table.
bool is_exact_route(std::string_view method, std::string_view path);

// Nothing when the method, the path and its query are allowed, else "bad_method" or "bad_path".
std::optional<CommandError> check_api_request(std::string_view method, std::string_view path_and_query);

}  // namespace velka::session
