/*
 * Builds and reads the hand-over frame. Numbers are written byte by byte, lowest byte first, so
 * the layout is little-endian on any machine.
 */
#include "platform/linux/single_instance_wire.hpp"

namespace velka::platform {

namespace {

void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t get_u32(std::string_view bytes) {
    std::uint32_t value = 0;
    // Reads byte 3 first and shifts each earlier byte in below it, so the bytes 01 00 00 00 give
    // 1.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

std::string frame_handover(std::uint32_t format, std::string_view payload) {
    std::string frame;
    frame.reserve(kHandoverHeaderBytes + payload.size());
    put_u32(frame, format);
    put_u32(frame, static_cast<std::uint32_t>(payload.size()));
    frame.append(payload);
    return frame;
}

HandoverHeader read_handover_header(std::string_view bytes) {
    return {get_u32(bytes.substr(0, 4)), get_u32(bytes.substr(4, 4))};
}

}  // namespace velka::platform
