// The launcher's executable resources, linked into this test program and read back as Windows reads
// them.
#include "platform/windows/wide_text.hpp"
#include "windows_test_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <string_view>
#include <vector>

namespace velka::platform::windows {
namespace {

constexpr WORD kApplicationIcon = 32512;

// Looks up a resource of this executable (a null module means the program itself) and returns a
// view over its bytes in the loaded image. When the resource is absent the view is empty, and the
// callers' size checks then fail the test.
std::string_view resource_bytes(LPCWSTR name, LPCWSTR type) {
    const HRSRC found = FindResourceW(nullptr, name, type);
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

TEST(ExecutableResources, OneIconGroupOfSixImages) {
    // The group's layout: reserved, type (1: icons), count, then 14 bytes per image starting with its
    // width (0 for 256).
    const std::string_view group = resource_bytes(MAKEINTRESOURCEW(kApplicationIcon), MAKEINTRESOURCEW(14));
    // Guarantees that the three header words at offsets 0, 2 and 4 can be read before any of them
    // is touched.
    ASSERT_GE(group.size(), 6u);
    // Reads a little-endian 16-bit value at byte offset `at`. Each char goes through unsigned char
    // first so that bytes above 0x7F are not sign-extended; for example, the bytes 0x06 0x00 give
    // 6.
    const auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(group[at]) |
                                     static_cast<unsigned char>(group[at + 1]) << 8);
    };
    EXPECT_EQ(word(0), 0u);
    EXPECT_EQ(word(2), 1u);
    // This is an ASSERT rather than an EXPECT because the count fixes both the exact size checked
    // next and the loop bound.
    ASSERT_EQ(word(4), 6u);
    // The 6 header bytes plus 6 entries of 14 bytes make 90 bytes. Requiring that exact size rules
    // out extra entries or trailing bytes, and keeps every read at 6 + i*14 within bounds.
    ASSERT_EQ(group.size(), 6u + 6 * 14);
    std::vector<unsigned> widths;
    for (std::size_t i = 0; i < 6; ++i) {
        // A width is a single byte, so an image 256 pixels wide is stored as 0 and mapped back
        // here.
        const unsigned width = static_cast<unsigned char>(group[6 + i * 14]);
        widths.push_back(width == 0 ? 256 : width);
    }
    // The order of the entries is not part of the rule, only the set of sizes.
    EXPECT_THAT(widths, ::testing::UnorderedElementsAre(16u, 24u, 32u, 48u, 64u, 256u));
    // Checks that Windows itself can build an icon from this entry, beyond the bytes parsing.
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kApplicationIcon)), nullptr);
}

TEST(ExecutableResources, TheManifestOnlyAsksForCommonControlsSix) {
    // Copies the bytes into a std::string so that find and indexing can be used; the string is
    // empty when no resource is found.
    const std::string manifest(resource_bytes(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)));
    ASSERT_FALSE(manifest.empty());
    EXPECT_THAT(manifest,
                ::testing::HasSubstr("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
    std::size_t elements = 0;
    // Counts each '<' that opens an element, skipping closing tags "</" and declarations "<?". A
    // '<' at the very end reads the string's terminating null, which matches neither character.
    for (std::size_t at = manifest.find('<'); at != std::string::npos; at = manifest.find('<', at + 1)) {
        if (manifest[at + 1] != '/' && manifest[at + 1] != '?') ++elements;
    }
    // assembly, dependency, dependentAssembly, assemblyIdentity: nothing else.
    EXPECT_EQ(elements, 4u);
}

TEST(ExecutableResources, TheVersionRecordNamesTheProductAndItsVersion) {
    // The version record is read from the file on disk, so this name must match the built test
    // executable.
    const std::wstring self = testing::test_program(L"test_windows_resources.exe");
    DWORD ignored = 0;
    // A size of 0 means the file has no version record or could not be read.
    const DWORD size = GetFileVersionInfoSizeW(self.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoW(self.c_str(), 0, size, record.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block "\\" yields the fixed-size binary part of the record.
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, (0u << 16) | 1u);
    EXPECT_EQ(fixed->dwFileVersionLS, (3u << 16) | 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

    const auto text = [&](const wchar_t* field) {
        wchar_t* value = nullptr;
        UINT characters = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + field;
        if (!VerQueryValueW(record.data(), path.c_str(), reinterpret_cast<void**>(&value), &characters))
            return std::string("<none>");
        // The character count includes the terminating null, hence the minus one: "0.1.3" reports
        // 6 and keeps 5. A count of 0 is guarded so it does not wrap.
        return to_utf8(std::wstring_view(value, characters > 0 ? characters - 1 : 0));
    };
    EXPECT_EQ(text(L"FileVersion"), "0.1.3");
    EXPECT_EQ(text(L"ProductVersion"), "0.1.3");
    EXPECT_EQ(text(L"ProductName"), "KELU Velka");
    EXPECT_EQ(text(L"FileDescription"), "KELU Velka");
    EXPECT_EQ(text(L"CompanyName"), "Tamra Hallorine (KELU)");
}

}  // namespace
}  // namespace velka::platform::windows
