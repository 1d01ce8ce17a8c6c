#pragma once
// Where a launch connects to, from the platform's descriptor: the game address, and the Steam connect
// URI made of it. Both refuse what they cannot vouch for, since the address reaches Steam and the
// player's clipboard.

#include "formats/launch_descriptor.hpp"

#include <optional>
#include <string>

namespace velka::games {

// "host:port", or "[host]:port" for an IPv6 host; nothing when the host fails is_valid_host or the
// port is 0.
std::optional<std::string> server_address(const LaunchDescriptor& descriptor);

// "steam://connect/" and the server address, but only when the method is exactly "steam_uri" and the
// descriptor's own `uri` is byte for byte that text: the platform says what to open, the launcher
// opens nothing it did not build itself.
std::optional<std::string> steam_connect_uri(const LaunchDescriptor& descriptor);

}  // namespace velka::games
