#pragma once
// Where a server's latency is measured, as its launch descriptor says: the game server's host with the
// ping port and protocol (which need not be the game port).

#include "formats/launch_descriptor.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace velka::games {

struct PingEndpoint {
    std::string host;
    std::uint16_t port = 0;  // 0 is kept as fetched and never probed
    PingProtocol protocol = PingProtocol::tcp;
    friend bool operator==(const PingEndpoint&, const PingEndpoint&) = default;
};

// The descriptor when it describes `server_id` (byte for byte) and its host passes is_valid_host.
std::optional<LaunchDescriptor> usable_descriptor(std::optional<LaunchDescriptor> descriptor,
                                                  const std::string& server_id);

// The descriptor's host with its ping port and protocol; nothing without a descriptor or a ping target.
std::optional<PingEndpoint> ping_endpoint_of(const std::optional<LaunchDescriptor>& descriptor);

}  // namespace velka::games
