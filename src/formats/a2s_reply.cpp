#include "formats/a2s_reply.hpp"

namespace velka::games {

namespace {

constexpr std::uint8_t kChallengeOrInfoMask = 0xF7;
constexpr std::uint8_t kChallengeOrInfo = 0x41;  // 'A' (0x41) and 'I' (0x49) differ in bit 3 only

}  // namespace

bool is_a2s_answer(std::span<const std::uint8_t> datagram) {
    return datagram.size() >= 5 && datagram[0] == 0xFF && datagram[1] == 0xFF && datagram[2] == 0xFF &&
           datagram[3] == 0xFF && (datagram[4] & kChallengeOrInfoMask) == kChallengeOrInfo;
}

}  // namespace velka::games
