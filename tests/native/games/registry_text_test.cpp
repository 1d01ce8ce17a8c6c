/*
 * Tests decode_registry_text, which turns a registry value's type and raw bytes into UTF-8 text,
 * and read_registry_text, which looks a value up in a registry and decodes it. Byte data is built
 * by utf16le, so each case states its input as UTF-16 text and its expected UTF-8 result. A
 * FakeRegistry supplies the values for the lookup test.
 */
#include "games/registry_text.hpp"

#include "platform/fake/fake_registry.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::games {
namespace {

using namespace std::literals;
namespace type = platform::registry_type;

// Emits each UTF-16 code unit as two bytes, low byte first. The sv literals keep embedded u'\0'
// units, so terminators and inner NULs reach the byte data as two zero bytes each.
std::vector<std::uint8_t> utf16le(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// Appends one byte after whole code units, giving an odd length whose last byte the decoder must
// drop.
std::vector<std::uint8_t> with_odd_byte(std::u16string_view text) {
    std::vector<std::uint8_t> bytes = utf16le(text);
    bytes.push_back(0x41);
    return bytes;
}

TEST(DecodeRegistryText, DecodesTextTypesAndRefusesTheRest) {
    struct DecodeCase {
        const char* what;
        std::uint32_t type;
        std::vector<std::uint8_t> data;
        std::optional<std::string> expected;
    };
    // For string types, trailing NULs are stripped but inner ones are kept. An unpaired surrogate
    // anywhere becomes the same three-byte replacement sequence instead of failing the decode.
    // Expand strings keep their %VAR% text, and multi-strings join entries with newlines after the
    // final terminators are dropped. Non-text types and unknown type numbers give nullopt even
    // when their bytes look like text.
    const DecodeCase cases[] = {
        {"terminated", type::kString, utf16le(u"C:\\Steam\0"sv), "C:\\Steam"},
        {"unterminated", type::kString, utf16le(u"C:\\Steam"sv), "C:\\Steam"},
        {"several trailing NULs", type::kString, utf16le(u"D:\\Steam\\\0\0\0"sv), "D:\\Steam\\"},
        {"inner NUL kept", type::kString, utf16le(u"a\0b\0"sv), "a\0b"s},
        {"odd last byte ignored", type::kString, with_odd_byte(u"D:\\Steam"sv), "D:\\Steam"},
        {"empty", type::kString, {}, ""},
        {"only NULs", type::kString, utf16le(u"\0\0"sv), ""},
        {"non-ASCII", type::kString, utf16le(u"E:\\Ігри\0"sv), "E:\\Ігри"},
        {"surrogate pair", type::kString, utf16le(u"\xD83D\xDE00"sv), "\xF0\x9F\x98\x80"},
        {"lone high surrogate", type::kString,
         utf16le(u"a\xD83D"
                 "b"sv),
         "a\xEF\xBF\xBD"
         "b"},
        {"lone low surrogate", type::kString, utf16le(u"\xDE00"sv), "\xEF\xBF\xBD"},
        {"high surrogate at the end", type::kString, utf16le(u"a\xD83D\0"sv), "a\xEF\xBF\xBD"},
        {"expand string not expanded", type::kExpandString, utf16le(u"%ProgramFiles%\\Steam\0"sv),
         "%ProgramFiles%\\Steam"},
        {"multi string lines", type::kMultiString, utf16le(u"C:\\A\0D:\\B\0\0"sv), "C:\\A\nD:\\B"},
        {"multi string empty entry", type::kMultiString, utf16le(u"a\0\0b\0\0"sv), "a\n\nb"},
        {"dword", type::kDword, {0x01, 0x00, 0x00, 0x00}, std::nullopt},
        {"binary", type::kBinary, utf16le(u"C:\\Steam\0"sv), std::nullopt},
        {"unknown type", 11, utf16le(u"C:\\Steam\0"sv), std::nullopt},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(decode_registry_text({c.type, c.data}), c.expected) << c.what;
    }
}

TEST(ReadRegistryText, AbsentWhenTheValueIsMissing) {
    platform::FakeRegistry registry;
    // The value is stored only under current_user, so the same key under local_machine and a
    // different value name under the same key both read as absent.
    registry.set_text(platform::RegistryRoot::current_user, "Software\\Valve\\Steam", "SteamPath",
                      u"c:/steam");
    EXPECT_EQ(read_registry_text(registry, platform::RegistryRoot::current_user, "Software\\Valve\\Steam",
                                 "SteamPath"),
              "c:/steam");
    EXPECT_EQ(read_registry_text(registry, platform::RegistryRoot::local_machine, "Software\\Valve\\Steam",
                                 "SteamPath"),
              std::nullopt);
    EXPECT_EQ(
        read_registry_text(registry, platform::RegistryRoot::current_user, "Software\\Valve\\Steam", "Other"),
        std::nullopt);
}

}  // namespace
}  // namespace velka::games
