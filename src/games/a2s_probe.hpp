#pragma once
// Latency by the Source engine's server query: one A2S_INFO request over UDP, timed to the first reply
// that is an answer to it (the info reply, or the challenge a server sends before it).

#include "formats/a2s_reply.hpp"
#include "games/probe_sample.hpp"

#include <asio/awaitable.hpp>

#include <array>
#include <cstdint>
#include <span>

namespace velka::games {

inline constexpr std::size_t kA2sReceiveBuffer = 1400;

// Sends the query from a new socket bound to the target family's unspecified address and connected to
// `target`, then waits up to the limit for an answer, skipping other datagrams. The challenge is not
// answered: it arrives after one round trip just as the info reply does. Never throws.
asio::awaitable<Sample> probe_a2s(SocketAddress target, ProbeTiming timing = {});

}  // namespace velka::games
