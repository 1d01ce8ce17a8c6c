#pragma once
// The hand-over on the Unix socket: an 8-byte header (format number and payload length, both unsigned
// 32-bit little-endian) and the payload. The receiver answers one byte once it has taken the message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velka::platform {

inline constexpr std::size_t kHandoverHeaderBytes = 8;
// A working directory and a command line are far smaller; a longer message is not a hand-over.
inline constexpr std::uint32_t kMaxHandoverPayloadBytes = 1024 * 1024;
inline constexpr char kHandoverTaken = 1;

struct HandoverHeader {
    std::uint32_t format = 0;
    std::uint32_t length = 0;
};

std::string frame_handover(std::uint32_t format, std::string_view payload);

// `bytes` holds at least kHandoverHeaderBytes bytes.
HandoverHeader read_handover_header(std::string_view bytes);

}  // namespace velka::platform
