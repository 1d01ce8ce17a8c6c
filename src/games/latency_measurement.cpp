/*
 * Measures latency to an address as the best of several sequential probes, A2S or TCP as the
 * protocol chooses, and reports it in whole milliseconds.
 */
#include "games/latency_measurement.hpp"

#include "games/a2s_probe.hpp"
#include "games/tcp_probe.hpp"

#include <algorithm>
#include <limits>

namespace velka::games {

std::uint32_t latency_ms(std::chrono::nanoseconds sample) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sample).count();
    // Milliseconds are truncated, so 2.9 ms gives 2, and anything under 1 ms reports 1, which
    // keeps a successful probe from reading as zero.
    if (ms < 1) return 1;
    return static_cast<std::uint32_t>(
        std::min<std::chrono::milliseconds::rep>(ms, std::numeric_limits<std::uint32_t>::max()));
}

asio::awaitable<std::optional<std::uint32_t>> measure_latency(SocketAddress address, PingProtocol protocol,
                                                              ProbeTiming timing) {
    Sample best;
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        // The probes run one after another, so no two overlap.
        auto probe = protocol == PingProtocol::a2s ? probe_a2s(address, timing) : probe_tcp(address, timing);
        const Sample sample = co_await std::move(probe);
        // Failed attempts are skipped, and the smallest sample is kept.
        if (sample && (!best || *sample < *best)) best = sample;
    }
    if (!best) co_return std::nullopt;
    co_return latency_ms(*best);
}

}  // namespace velka::games
