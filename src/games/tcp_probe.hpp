#pragma once
// Latency by TCP connect: the time from starting the connect to its completion.

#include "games/probe_sample.hpp"

#include <asio/awaitable.hpp>

namespace velka::games {

// Connects a new socket to `target` and closes it at once; nothing is sent or read. No sample when the
// connect fails or takes longer than the limit. Runs on the caller's executor; never throws.
asio::awaitable<Sample> probe_tcp(SocketAddress target, ProbeTiming timing = {});

}  // namespace velka::games
