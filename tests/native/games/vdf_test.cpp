/*
 * Checks three text helpers of the VDF reader on table-driven inputs: parse_vdf_pair taking a key
 * and a value from one line, split_lines cutting text at line feeds, and trim_white_space removing
 * Unicode white space from both ends.
 */
#include "formats/vdf.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velka::games {
namespace {

TEST(ParseVdfPair, ReadsTheFirstTwoQuotedTokens) {
    struct PairCase {
        std::string line;
        std::optional<VdfPair> expected;
    };
    // A backslash keeps the next character as it is, so \n yields a plain n. Anything after the
    // second token is ignored. A bare word before or between the tokens, an open quote or a
    // trailing backslash yields no pair.
    const PairCase cases[] = {
        {"\t\t\"path\"\t\t\"D:\\\\SteamLibrary\"", VdfPair{"path", "D:\\SteamLibrary"}},
        {"\"a\" \"b\" \"c\"", VdfPair{"a", "b"}},
        {"\"a\"\"b\"", VdfPair{"a", "b"}},
        {"\"\" \"\"", VdfPair{"", ""}},
        {"\"say\" \"\\\"hi\\\" there\"", VdfPair{"say", "\"hi\" there"}},
        {"\"k\" \"a\\nb\"", VdfPair{"k", "anb"}},
        {"\"k\" \"v\" // comment after the pair", VdfPair{"k", "v"}},
        {"\"k\" \"v\" {", VdfPair{"k", "v"}},
        // Unicode white space around and between tokens.
        {"\u3000\"k\"\u00A0\"v\"\u2029", VdfPair{"k", "v"}},
        {"\"ключ\" \"значення\"", VdfPair{"ключ", "значення"}},
        {"\"only\"", std::nullopt},
        {"\"a\" bare", std::nullopt},
        {"bare \"a\" \"b\"", std::nullopt},
        {"\"a\" \"unterminated", std::nullopt},
        {"\"a\" \"ends in escape\\", std::nullopt},
        {"\"a\" \"\\\"", std::nullopt},
        {"{", std::nullopt},
        {"// \"a\" \"b\"", std::nullopt},
        {"\"a\" { \"b\"", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(parse_vdf_pair(c.line), c.expected) << c.line;
    }
}

// Only a single CR directly before an LF is dropped. A lone CR stays in its line, a trailing LF
// adds no empty line, and empty text gives no lines.
TEST(SplitLines, DropsOneCarriageReturnBeforeEachLineFeed) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(split_lines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(split_lines("a\r\r\nb\n"), (Lines{"a\r", "b"}));
    EXPECT_EQ(split_lines("\n\nx"), (Lines{"", "", "x"}));
    EXPECT_EQ(split_lines("a\rb"), (Lines{"a\rb"}));
    EXPECT_EQ(split_lines(""), Lines{});
}

TEST(TrimWhiteSpace, RemovesEveryUnicodeWhiteSpaceCharacterAtBothEnds) {
    EXPECT_EQ(trim_white_space("\t\v\f\r \u0085\u00A0\u1680\u2000\u200A{\u202F\u205F\u3000\u2028"), "{");
    // U+200B (zero width space) and U+FEFF are not White_Space.
    EXPECT_EQ(trim_white_space("\u200B{\uFEFF"), "\u200B{\uFEFF");
    // Text made only of white space trims to an empty string.
    EXPECT_EQ(trim_white_space(" \u3000 "), "");
}

}  // namespace
}  // namespace velka::games
