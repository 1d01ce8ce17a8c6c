#pragma once
// Standard base64 (RFC 4648 section 4) as the update manifest and the minisign files use it.

#include "formats/bytes.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velka::update {

// Strict decoding: the standard alphabet only, the length a multiple of four with "=" padding exactly as
// RFC 4648 requires it, and nothing else (no line breaks, no spaces). Anything else gives nothing.
std::optional<Bytes> decode_base64(std::string_view text);

// With "=" padding, no line breaks.
std::string encode_base64(ByteView bytes);

}  // namespace velka::update
