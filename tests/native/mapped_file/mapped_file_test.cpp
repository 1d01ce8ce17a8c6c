// A file mapped whole reads as its bytes, on Linux and (built into the Windows tests) under wine.
#include "platform/mapped_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace velka::platform {
namespace {

namespace fs = std::filesystem;

class MappedFileTest : public ::testing::Test {
  protected:
    MappedFileTest() {
        std::random_device entropy;
        folder_ = fs::temp_directory_path() / ("velka-mapped-file-" + std::to_string(entropy()));
        fs::create_directories(folder_);
    }
    ~MappedFileTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path write(const fs::path& name, const std::string& content) const {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    static std::string text_of(const MappedFile& mapped) {
        return {reinterpret_cast<const char*>(mapped.bytes().data()), mapped.bytes().size()};
    }

    fs::path folder_;
};

TEST_F(MappedFileTest, MapsEveryByteOfTheFile) {
    // NUL bytes, high bytes and a size that is no multiple of a page; a name outside ASCII.
    std::string content(70000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    const auto path = write(fs::path(u8"пакет.bin"), content);

    auto mapped = MappedFile::open(path);
    ASSERT_TRUE(mapped.has_value());
    EXPECT_EQ(text_of(*mapped), content);
    // The mapping moves with its owner.
    const MappedFile moved = std::move(*mapped);
    EXPECT_EQ(text_of(moved), content);
}

TEST_F(MappedFileTest, AnEmptyFileHasNoBytes) {
    const auto mapped = MappedFile::open(write("empty", ""));
    ASSERT_TRUE(mapped.has_value());
    EXPECT_TRUE(mapped->bytes().empty());
}

TEST_F(MappedFileTest, NothingIsMappedWhereNoFileIs) {
    EXPECT_FALSE(MappedFile::open(folder_ / "missing").has_value());
    EXPECT_FALSE(MappedFile::open(folder_).has_value());
}

}  // namespace
}  // namespace velka::platform
