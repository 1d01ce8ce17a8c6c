#pragma once
// The far end of the benchmark link: a UDP port that answers the A2S_INFO query at once with an info
// reply, and a TCP port on the same number whose connects the kernel completes.

#include <cstdint>
#include <string>

namespace velka::bench {

// Binds both ports on `address`, prints "ready" on standard output, then serves until the process is
// ended. Answers 1 when the ports cannot be bound.
int serve_game_server(const std::string& address, std::uint16_t port);

}  // namespace velka::bench
