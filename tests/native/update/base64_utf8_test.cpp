#include "core/utf8.hpp"
#include "formats/base64.hpp"
#include "formats/bytes.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace velka::update {
namespace {

struct Base64Case {
    std::string text;
    std::optional<std::string> decoded;  // nothing: refused
};

TEST(Base64, DecodesStandardPaddedTextOnly) {
    const Base64Case cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYmFy", "foobar"},
        {"+/+/", std::string("\xfb\xff\xbf", 3)},
        {"Zg", std::nullopt},                     // padding is required
        {"Zg=", std::nullopt},                    // incomplete padding
        {"Zg===", std::nullopt},                  // too much padding
        {"Z===", std::nullopt},                   // three pad characters never complete a group
        {"====", std::nullopt},                   // padding alone
        {"Zg==Zm9v", std::nullopt},               // padding before the end
        {"Zm=v", std::nullopt},                   // "=" inside a group
        {"Zm9v\n", std::nullopt},                 // no line breaks
        {"Zm9v\r\n", std::nullopt},               // ...of either kind
        {"Zm 9v", std::nullopt},                  // no spaces
        {"-_-_", std::nullopt},                   // the URL-safe alphabet is another encoding
        {"Zm9\xff", std::nullopt},                // bytes outside the alphabet
        {std::string("Zm9\0", 4), std::nullopt},  // NUL is no base64 character
    };
    for (const auto& c : cases) {
        const auto decoded = net::decode_base64(c.text);
        const auto as_string = decoded ? std::optional<std::string>(as_text(*decoded)) : std::nullopt;
        EXPECT_EQ(as_string, c.decoded) << ::testing::PrintToString(c.text);
    }
}

TEST(Base64, EncodesWithPaddingAndDecodesBack) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff\xbf", 3), "+/+/"},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(net::encode_base64(as_bytes(bytes)), text) << ::testing::PrintToString(bytes);
        EXPECT_EQ(net::decode_base64(text), Bytes(bytes.begin(), bytes.end()));
    }
}

TEST(Utf8, AcceptsWellFormedTextAndRefusesEveryIllFormedShape) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"Оновлення", true},
        {"\xf0\x9f\x94\x91", true},      // U+1F511, four bytes
        {"\xf4\x8f\xbf\xbf", true},      // U+10FFFF, the last code point
        {"\xc0\xaf", false},             // overlong "/"
        {"\xe0\x80\xaf", false},         // overlong in three bytes
        {"\xed\xa0\x80", false},         // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", false},     // above U+10FFFF
        {"\xf5\x80\x80\x80", false},     // lead byte that cannot occur
        {"\xe2\x82", false},             // cut short at the end
        {"\xe2\x28\xa1", false},         // continuation byte missing
        {"\x80", false},                 // stray continuation byte
        {std::string("a\0b", 3), true},  // NUL is a character like any other
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8::is_valid(c.text), c.valid) << ::testing::PrintToString(c.text);
}

}  // namespace
}  // namespace velka::update
