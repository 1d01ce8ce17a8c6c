// encode_lossy_webp refuses sizes it cannot encode before libwebp sees them.
#include "imaging/webp_encoder.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velka::imaging {
namespace {

// `bytes` that cannot be read: a picture whose size matches a huge width without the memory behind it.
// libwebp reads the pixels before it checks the sides, so a size that reaches it crashes the test even
// in a build without sanitizers, where libwebp's own refusal would otherwise hide a missing check.
class UnreadablePages {
  public:
    explicit UnreadablePages(std::size_t bytes)
        : size_(bytes),
          data_(mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {}
    ~UnreadablePages() {
        if (data_ != MAP_FAILED) munmap(data_, size_);
    }
    UnreadablePages(const UnreadablePages&) = delete;
    UnreadablePages& operator=(const UnreadablePages&) = delete;

    bool ok() const { return data_ != MAP_FAILED; }
    std::span<const std::uint8_t> bytes() const { return {static_cast<const std::uint8_t*>(data_), size_}; }

  private:
    std::size_t size_;
    void* data_;
};

TEST(EncodeLossyWebp, EncodesAPictureWhoseSizesMatch) {
    const std::vector<std::uint8_t> rgba(3 * 2 * 4, 200);
    const auto webp = encode_lossy_webp(rgba, 3, 2, 85);
    ASSERT_TRUE(webp.has_value());
    EXPECT_EQ(std::string(webp->begin(), webp->begin() + 4), "RIFF");
}

// The longest side WebP allows, either way round.
TEST(EncodeLossyWebp, EncodesASideOf16383Pixels) {
    const std::vector<std::uint8_t> rgba(16'383 * 4, 200);
    for (const auto& [width, height] : {std::pair{16'383, 1}, std::pair{1, 16'383}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        EXPECT_TRUE(encode_lossy_webp(rgba, width, height, 85).has_value());
    }
}

TEST(EncodeLossyWebp, RefusesSizesItCannotEncode) {
    struct Case {
        const char* label;
        int width;
        int height;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"no width", 0, 1, 0},
        {"negative height", 1, -1, 4},
        {"one byte short", 2, 2, 15},
        {"one byte over", 2, 2, 17},
        {"wider than WebP allows", 16'384, 1, 16'384 * 4},
        {"taller than WebP allows", 1, 16'384, 16'384 * 4},
        // Four bytes a pixel make this row 2^31 bytes: more than an int can hold.
        {"a row longer than an int counts", 1 << 29, 1, std::size_t{1} << 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const UnreadablePages pixels(c.bytes == 0 ? 1 : c.bytes);
        ASSERT_TRUE(pixels.ok());
        EXPECT_FALSE(encode_lossy_webp(pixels.bytes().first(c.bytes), c.width, c.height, 85).has_value());
    }
}

}  // namespace
}  // namespace velka::imaging
