#pragma once
// Which addresses a latency probe may be sent to: public unicast addresses only, so that a descriptor
// from the platform can never point the probes at the player's own machine or network, or at ranges
// reserved for documentation, benchmarks and multicast.

#include <asio/ip/address.hpp>

namespace velka::games {

// False for the IPv4 special-purpose ranges (this network, private, shared, loopback, link-local, IETF
// protocol assignments, documentation, benchmarking, multicast, reserved and broadcast); IPv6 addresses
// that embed an IPv4 address (mapped, NAT64, compatible, 6to4) take its verdict; the IPv6 unspecified,
// loopback, multicast, unique-local, link-local, site-local, documentation and other NAT64 ranges are
// not public either.
bool is_public_ip(const asio::ip::address& address);

}  // namespace velka::games
