/*
 * Checks the hand-over payload codec and the UTF-8 repair it relies on. A table of cases drives
 * decode_handover. Format 1543 splits on NUL, format 1542 splits on '|' and stops at the first
 * NUL, and any other number yields no hand-over. Every part is repaired to valid UTF-8 after
 * splitting, with ill-formed bytes becoming kReplacement. The encoding tests check the NUL-joined
 * layout and that it decodes back, and to_valid_utf8 is also checked on its own.
 */
#include "desktop/handover_message.hpp"
#include "desktop/valid_utf8.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

namespace velka::desktop {
namespace {

using namespace std::string_literals;

// The three bytes that to_valid_utf8 puts in place of each ill-formed piece; several pieces give
// several copies in a row.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

struct DecodeCase {
    const char* name;
    std::uint64_t format;
    std::string data;
    // std::nullopt when the format number is not accepted.
    std::optional<Handover> expected;
};

// Test names carry the case name; the default would print the case as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class DecodeHandover : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeHandover, SplitsIntoDirectoryAndArguments) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decode_handover(c.format, c.data), c.expected);
}

// The last lambda turns each case name into its test name, so every name must be a unique
// identifier. The part before the first separator is the directory. "dir\0" gives one empty
// argument while "dir" gives none. Because parts are repaired after splitting, a cut sequence just
// before a separator is replaced without swallowing the separator.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeHandover,
    ::testing::Values(
        DecodeCase{"current_format", 1543, "C:\\Games\0C:\\Games\\velka.exe\0--x"s,
                   Handover{"C:\\Games", {"C:\\Games\\velka.exe", "--x"}}},
        DecodeCase{"older_format_ends_at_nul", 1542, "D:\\dir|a|b\0ignored|c"s,
                   Handover{"D:\\dir", {"a", "b"}}},
        DecodeCase{"older_format_nul_first", 1542, "\0a|b"s, Handover{"", {}}},
        DecodeCase{"one_separator_is_one_empty_argument", 1543, "dir\0"s, Handover{"dir", {""}}},
        DecodeCase{"older_format_one_separator", 1542, "dir|", Handover{"dir", {""}}},
        DecodeCase{"no_separator_no_arguments", 1543, "dir", Handover{"dir", {}}},
        DecodeCase{"empty_payload", 1543, "", Handover{"", {}}},
        DecodeCase{"empty_parts_kept", 1543, "\0\0"s, Handover{"", {"", ""}}},
        DecodeCase{"bar_is_text_in_current_format", 1543, "a|b\0c|d"s, Handover{"a|b", {"c|d"}}},
        DecodeCase{"invalid_bytes_replaced", 1543,
                   "a\xFF"
                   "b\0\xE2\x82"s,
                   Handover{"a"s + kReplacement + "b", {kReplacement}}},
        DecodeCase{"overlong_form_replaced_byte_by_byte", 1542, "x\xC0\xAF|y",
                   Handover{"x"s + kReplacement + kReplacement, {"y"}}},
        DecodeCase{"encoded_surrogate_replaced", 1543, "\xED\xA0\x80",
                   Handover{std::string(kReplacement) + kReplacement + kReplacement, {}}},
        DecodeCase{"cut_sequence_before_separator", 1543, "\xF0\x9F\x98\0\xF0\x9F\x98\x80"s,
                   Handover{kReplacement, {"\xF0\x9F\x98\x80"}}},
        DecodeCase{"unknown_format", 7, "dir\0a"s, std::nullopt},
        DecodeCase{"format_zero", 0, "", std::nullopt},
        DecodeCase{"next_format_number", 1544, "dir", std::nullopt},
        DecodeCase{"format_beyond_32_bits", (std::uint64_t{1} << 32) | 1543, "dir", std::nullopt}),
    [](const ::testing::TestParamInfo<DecodeCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(EncodeHandover, WritesDirectoryThenEachArgumentAfterANul) {
    const std::string payload = encode_handover("C:\\Games", {"C:\\Games\\velka.exe", "--x"});
    EXPECT_EQ(payload, "C:\\Games\0C:\\Games\\velka.exe\0--x"s);
    // 8 bytes of directory, a NUL, 18 bytes of program path, a NUL and 3 bytes of flag, with no
    // NUL at the end.
    EXPECT_EQ(payload.size(), 8u + 1 + 18 + 1 + 3);
    EXPECT_EQ(decode_handover(kHandoverFormat, payload),
              (Handover{"C:\\Games", {"C:\\Games\\velka.exe", "--x"}}));
}

TEST(EncodeHandover, RepairsTextThatIsNotUtf8AndKeepsEmptyParts) {
    // Each part is repaired on its own: the bad bytes in the directory and in the last argument
    // each become one replacement, and the empty argument still takes its own NUL.
    EXPECT_EQ(encode_handover("/home/\xFFx", {"", "\xC3"}),
              "/home/"s + kReplacement + "x\0\0"s + kReplacement);
    EXPECT_EQ(encode_handover("", {}), "");
}

TEST(ValidUtf8, KeepsWellFormedTextAndReplacesEachMaximalBadSubpart) {
    const std::string well_formed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
    EXPECT_EQ(to_valid_utf8(well_formed), well_formed);
    EXPECT_EQ(to_valid_utf8("\xF4\x90\x80\x80"),
              std::string(kReplacement) + kReplacement + kReplacement + kReplacement);
    EXPECT_EQ(to_valid_utf8("\xE2\x82"
                            "a"),
              kReplacement + "a"s);
    EXPECT_EQ(to_valid_utf8("\x80\xBF"), std::string(kReplacement) + kReplacement);
    // Each of the five bytes is replaced on its own, so the result is five 3-byte replacements.
    EXPECT_EQ(to_valid_utf8("\xF8\x88\x80\x80\x80").size(), 5 * 3u);
}

}  // namespace
}  // namespace velka::desktop
