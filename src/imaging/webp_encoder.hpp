#pragma once
// Lossy WebP from RGBA pixels, through libwebp.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velka::imaging {

// `rgba` holds `width` x `height` pixels of four bytes each, rows top to bottom with no padding; `quality`
// is libwebp's 0-100 scale. Nothing when the sizes do not match, a side is longer than WebP allows
// (16,383 pixels), or the encoder fails (out of memory).
std::optional<std::vector<std::uint8_t>> encode_lossy_webp(std::span<const std::uint8_t> rgba, int width,
                                                           int height, float quality);

}  // namespace velka::imaging
