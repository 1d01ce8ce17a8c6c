#pragma once
// Byte buffers as the update code passes them around: packages, decoded key and signature material.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace velka::update {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view as_text(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace velka::update
