// encode_avatar: the page's 256 x 256 pixels come back as a lossy WebP data URL, encoded off the workers.
#include "dispatch_fixture.hpp"

#include "formats/base64.hpp"
#include "shell/encode_avatar.hpp"

#include <gtest/gtest.h>
#include <webp/decode.h>
#include <asio/post.hpp>

#include <cstdlib>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velka::shell {
namespace {

using testing::DispatchFixture;

// The answer must begin with this text; everything after it is the base64 of the WebP file.
constexpr std::string_view kPrefix = "data:image/webp;base64,";

// Smooth colour ramps with a hard-edged square: something a wrong stride or channel order would spoil.
std::vector<std::uint8_t> test_picture() {
    // Four bytes per pixel in R, G, B, A order: red follows x, green follows y, blue is 230 inside
    // the square from 64 to 191 on both axes and 20 outside, and alpha is always 255.
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kAvatarRgbaBytes);
    for (int y = 0; y < kAvatarSide; ++y) {
        for (int x = 0; x < kAvatarSide; ++x) {
            const bool inside = x >= 64 && x < 192 && y >= 64 && y < 192;
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     static_cast<std::uint8_t>(inside ? 230 : 20), 255});
        }
    }
    return rgba;
}

std::string rgba_argument(const std::vector<std::uint8_t>& rgba) {
    return net::encode_base64(rgba);
}

// A plain byte search over the whole file, so it finds the tag wherever it sits, not only where a
// chunk header would be.
bool has_chunk(const std::vector<std::uint8_t>& webp, std::string_view tag) {
    return std::string_view(reinterpret_cast<const char*>(webp.data()), webp.size()).find(tag) !=
           std::string_view::npos;
}

TEST(EncodeAvatar, AnswersALossyWebpOfTheSamePicture) {
    DispatchFixture fixture;
    const auto picture = test_picture();
    auto call = fixture.call("encode_avatar", {{"rgba", rgba_argument(picture)}});
    ASSERT_TRUE(call.handled);
    auto answer = call.responder->wait_for_answer();
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(answer->resolved) << answer->value.dump();
    ASSERT_TRUE(answer->value.is_string());
    const std::string url = answer->value.get<std::string>();
    ASSERT_EQ(url.substr(0, kPrefix.size()), kPrefix);

    const auto webp = net::decode_base64(std::string_view(url).substr(kPrefix.size()));
    ASSERT_TRUE(webp.has_value());
    int width = 0;
    int height = 0;
    ASSERT_TRUE(WebPGetInfo(webp->data(), webp->size(), &width, &height));
    EXPECT_EQ(width, 256);
    EXPECT_EQ(height, 256);
    // In a WebP file the first 12 bytes are the RIFF header and "WEBP", so bytes 12 to 15 name the
    // first chunk; "VP8 " with its trailing space is the lossy kind and "VP8L" the lossless one.
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(webp->data()) + 12, 4), "VP8 ");
    EXPECT_FALSE(has_chunk(*webp, "VP8L"));

    std::uint8_t* decoded = WebPDecodeRGBA(webp->data(), webp->size(), &width, &height);
    ASSERT_NE(decoded, nullptr);
    long total_error = 0;
    // The uint8_t operands are promoted to int before subtracting, so a negative difference
    // survives for std::abs; the alpha bytes are compared too.
    for (std::size_t i = 0; i < kAvatarRgbaBytes; ++i) total_error += std::abs(decoded[i] - picture[i]);
    WebPFree(decoded);
    // Lossy, but the same picture: on average a few levels off per channel.
    EXPECT_LT(static_cast<double>(total_error) / kAvatarRgbaBytes, 4.0);
}

TEST(EncodeAvatar, EncodesOnTheBlockingPoolWhileTheWorkerAnswersOthers) {
    DispatchFixture fixture({.workers = 1, .blocking_threads = 1});
    std::promise<void> entered;
    std::promise<void> release;
    // The pool's one thread is parked on held until release is set, and waiting on entered makes
    // sure it is parked before any call is made.
    asio::post(fixture.runtime().blocking_pool(), [&entered, held = release.get_future()] {
        entered.set_value();
        held.wait();
    });
    entered.get_future().wait();

    auto encode = fixture.call("encode_avatar", {{"rgba", rgba_argument(test_picture())}});
    auto other = fixture.call("cancel_sign_in");  // answered by the worker alone
    EXPECT_TRUE(other.responder->wait_for_answer().has_value());
    // The worker has already answered another call, yet the encode is still unanswered, so it can
    // only be waiting for the held pool thread.
    EXPECT_TRUE(encode.responder->answers().empty()) << "encoded without the blocking pool";
    release.set_value();

    auto answer = encode.responder->wait_for_answer();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->resolved);
    EXPECT_NE(answer->thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace velka::shell
