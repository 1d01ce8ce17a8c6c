#include "imaging/webp_encoder.hpp"

#include <webp/encode.h>

namespace velka::imaging {

std::optional<std::vector<std::uint8_t>> encode_lossy_webp(std::span<const std::uint8_t> rgba, int width,
                                                           int height, float quality) {
    // libwebp encodes no side longer than WEBP_MAX_DIMENSION and takes the row stride as an int: refusing
    // longer sides first keeps `width * 4` far inside int.
    if (width <= 0 || height <= 0 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
        return std::nullopt;
    if (rgba.size() != static_cast<std::size_t>(width) * height * 4) return std::nullopt;
    const int stride = width * 4;
    std::uint8_t* output = nullptr;
    const std::size_t size = WebPEncodeRGBA(rgba.data(), width, height, stride, quality, &output);
    if (size == 0) {
        WebPFree(output);
        return std::nullopt;
    }
    std::vector<std::uint8_t> webp(output, output + size);
    WebPFree(output);
    return webp;
}

}  // namespace velka::imaging
