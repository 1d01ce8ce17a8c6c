#pragma once
// One latency figure from three probes of an address: the best of them, in whole milliseconds.

#include "formats/launch_descriptor.hpp"
#include "games/probe_sample.hpp"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <optional>

namespace velka::games {

inline constexpr int kProbeAttempts = 3;

// Milliseconds of a sample, truncated; a sample under 1 ms counts as 1 (0 would read as "no delay").
std::uint32_t latency_ms(std::chrono::nanoseconds sample);

// Three probes one after the other, none skipped when one fails; the smallest sample in milliseconds,
// or nothing when no probe answered.
asio::awaitable<std::optional<std::uint32_t>> measure_latency(SocketAddress address, PingProtocol protocol,
                                                              ProbeTiming timing = {});

}  // namespace velka::games
