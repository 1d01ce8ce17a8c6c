#pragma once
// What one latency probe yields and what bounds it.

#include <asio/ip/address.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace velka::games {

// One measured round trip on the monotonic clock; nothing when the probe got no answer.
using Sample = std::optional<std::chrono::nanoseconds>;

// An IPv4 or IPv6 address and a port: where a probe goes.
struct SocketAddress {
    asio::ip::address ip;
    std::uint16_t port = 0;
    friend bool operator==(const SocketAddress&, const SocketAddress&) = default;
};

inline constexpr std::chrono::milliseconds kProbeLimit{500};

struct ProbeTiming {
    // How long a probe waits for its answer: the TCP connect, or the A2S reply after the query is sent.
    std::chrono::milliseconds limit = kProbeLimit;
    // The monotonic clock the sample is read from.
    std::function<std::chrono::steady_clock::time_point()> now = [] {
        return std::chrono::steady_clock::now();
    };
};

}  // namespace velka::games
