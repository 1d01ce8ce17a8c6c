#pragma once
// Whether the launcher talks to a platform on this very machine (a development build against the local
// stand-in). Only then may latency probes go to loopback and private addresses: a real platform's
// descriptors must never point the probes at the player's own machine or network.

#include <string_view>

namespace velka::games {

// The API base's host, as the URL parser gives it, is exactly "localhost", "127.0.0.1" or "[::1]".
// False for a base that does not parse or has no host.
bool is_local_api(std::string_view api_base);

}  // namespace velka::games
