#pragma once
// Standard base64 (RFC 4648 section 4) as the update manifest and the minisign files use it, and as the
// page and the launcher hand bytes to each other (a command's byte arguments, the avatar's data URL).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velka::net {

// Strict decoding: the standard alphabet only, the length a multiple of four with "=" padding exactly as
// RFC 4648 requires it, and nothing else (no line breaks, no spaces). Anything else gives nothing.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

// With "=" padding, no line breaks.
std::string encode_base64(std::span<const std::uint8_t> bytes);

}  // namespace velka::net
