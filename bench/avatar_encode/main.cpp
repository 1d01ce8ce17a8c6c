// Encodes 256 x 256 pictures as encode_avatar does and prints the time per picture and the data URL's size:
// a smooth one (gradients and a disc, like a drawn avatar) and a photo-like one (the same with fine noise,
// which costs the encoder the most bytes).
//   bench_avatar_encode [runs, default 200]
#include "shell/encode_avatar.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> picture(bool noisy) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-40, 40);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(velka::shell::kAvatarRgbaBytes);
    for (int y = 0; y < velka::shell::kAvatarSide; ++y) {
        for (int x = 0; x < velka::shell::kAvatarSide; ++x) {
            const bool disc = (x - 128) * (x - 128) + (y - 110) * (y - 110) < 70 * 70;
            int channel[3] = {disc ? 230 : x, disc ? 200 : y, disc ? 150 : 255 - x / 2};
            for (int& value : channel) {
                if (noisy) value += noise(random);
                rgba.push_back(static_cast<std::uint8_t>(std::clamp(value, 0, 255)));
            }
            rgba.push_back(255);
        }
    }
    return rgba;
}

int measure(const char* name, bool noisy, int runs) {
    const auto rgba = picture(noisy);
    std::vector<double> ms;
    std::size_t length = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto url = velka::shell::avatar_data_url(rgba);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!url) {
            std::fprintf(stderr, "%s: the encoder failed\n", name);
            return 1;
        }
        length = url->size();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-8s median %6.2f ms  p90 %6.2f ms  data URL %6zu characters (%zu bytes of WebP)\n", name,
                ms[ms.size() / 2], ms[ms.size() * 9 / 10], length, (length - 23) / 4 * 3);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--help") {
        std::puts("usage: bench_avatar_encode [runs, default 200]");
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("encode_avatar: 256 x 256 RGBA to a lossy WebP data URL at quality 85, %d runs each\n", runs);
    return measure("smooth", false, runs) | measure("photo", true, runs);
}
