#pragma once
// The Source engine's server query on the wire: the A2S_INFO request the latency probe sends, and which
// datagrams from the server count as an answer to it.

#include <array>
#include <cstdint>
#include <span>

namespace velka::games {

// FF FF FF FF, 'T', "Source Engine Query" and a NUL.
inline constexpr std::array<std::uint8_t, 25> kA2sInfoQuery = {
    0xFF, 0xFF, 0xFF, 0xFF, 'T', 'S', 'o', 'u', 'r', 'c', 'e', ' ', 'E',
    'n',  'g',  'i',  'n',  'e', ' ', 'Q', 'u', 'e', 'r', 'y', 0x00};

// A single-packet reply (FF FF FF FF) whose header byte is 'A' (challenge) or 'I' (info).
bool is_a2s_answer(std::span<const std::uint8_t> datagram);

}  // namespace velka::games
