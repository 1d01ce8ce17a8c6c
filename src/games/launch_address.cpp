/*
 * Builds the address a launch connects to from a descriptor, and returns a Steam connect URI only
 * when the descriptor's own uri equals the one built here.
 */
#include "games/launch_address.hpp"

#include "formats/host_rules.hpp"

namespace velka::games {

std::optional<std::string> server_address(const LaunchDescriptor& descriptor) {
    if (!is_valid_host(descriptor.host) || descriptor.port == 0) return std::nullopt;
    const std::string port = std::to_string(descriptor.port);
    // Any colon is taken as an IPv6 literal and bracketed so the port stays separable: host "::1"
    // with port 27015 gives "[::1]:27015".
    if (descriptor.host.find(':') != std::string::npos) return "[" + descriptor.host + "]:" + port;
    return descriptor.host + ":" + port;
}

std::optional<std::string> steam_connect_uri(const LaunchDescriptor& descriptor) {
    if (descriptor.method != "steam_uri") return std::nullopt;
    const std::optional<std::string> address = server_address(descriptor);
    if (!address) return std::nullopt;
    std::string expected = "steam://connect/" + *address;
    // A uri with different case, spacing or extra text is refused rather than corrected.
    if (descriptor.uri != expected) return std::nullopt;
    return expected;
}

}  // namespace velka::games
