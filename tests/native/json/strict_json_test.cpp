/*
 * Tests the strict JSON readers parse_json_strict and parse_ordered_json_strict, and the writers
 * to_json_text and to_json_text_ascii. A parameterized suite gives each refused text to both
 * readers and checks the error kind they report. The other tests cover the deepest allowed
 * nesting, surrounding white space, overflowing numbers read as infinities only when asked, key
 * order, and an object as large as a reply. They also check how the writers treat invalid UTF-8
 * and line separators. Helpers build nested and wide texts from one size parameter, so cases near
 * the limits differ only by a number.
 */
#include "formats/strict_json.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace velka::net {
namespace {

using namespace std::string_literals;

// The depth is the bracket count; nested_arrays(3) gives "[[[]]]".
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Objects and arrays alternating, so both kinds of container count towards the depth.
std::string nested_mixed(std::size_t depth) {
    std::string open;
    std::string close;
    for (std::size_t i = 0; i < depth; ++i) {
        open += i % 2 == 0 ? "{\"k\":" : "[";
        close.insert(0, i % 2 == 0 ? "}" : "]");
    }
    // For depth 3 the loop builds open as {"k":[{"k": and close as }]}, so the result is
    // {"k":[{"k":0}]}.
    return open + "0" + close;
}

// An object of `members` distinct keys k0, k1, ..., then the key `again` once more.
std::string members_then(int members, const std::string& again) {
    std::string text = "{";
    // members_then(2, "k0") gives {"k0":0,"k1":1,"k0":0}.
    for (int i = 0; i < members; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    return text + "\"" + again + "\":0}";
}

// name becomes the gtest test name through the generator lambda, so it must be unique and use only
// letters, digits and underscores.
struct Case {
    const char* name;
    std::string text;
    JsonError::Kind kind;
};

// Failure output shows the case name instead of the text, which can be 100,000 brackets or invalid
// UTF-8.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class StrictJsonRefuses : public testing::TestWithParam<Case> {};

TEST_P(StrictJsonRefuses, WithTheRightKindAndWithoutThrowing) {
    const auto& c = GetParam();
    // Both readers must refuse with the same kind. The assertions make sure error() is only read
    // from a refused result.
    auto sorted = parse_json_strict(c.text);
    ASSERT_FALSE(sorted.ok());
    EXPECT_EQ(sorted.error().kind, c.kind) << sorted.error().detail;
    auto ordered = parse_ordered_json_strict(c.text);
    ASSERT_FALSE(ordered.ok());
    EXPECT_EQ(ordered.error().kind, c.kind) << ordered.error().detail;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictJsonRefuses,
    testing::Values(
        Case{"duplicate_top", R"({"a":1,"a":2})", JsonError::Kind::duplicate_key},
        Case{"duplicate_nested", R"({"x":{"b":[],"c":0,"b":null}})", JsonError::Kind::duplicate_key},
        Case{"duplicate_after_equal_escape", R"({"a":1,"\u0061":2})", JsonError::Kind::duplicate_key},
        // Small objects are searched key by key, larger ones through a table that grows as they do.
        Case{"duplicate_ninth_key", members_then(8, "k0"), JsonError::Kind::duplicate_key},
        // The last key before each step of the table's growth (the switch from the search to the table,
        // then each doubling) must survive the rebuild, and so must the keys around the switch.
        Case{"duplicate_of_seventh_key", members_then(7, "k6"), JsonError::Kind::duplicate_key},
        Case{"duplicate_of_eighth_key", members_then(8, "k7"), JsonError::Kind::duplicate_key},
        Case{"duplicate_of_ninth_key", members_then(9, "k8"), JsonError::Kind::duplicate_key},
        Case{"duplicate_of_16th_key", members_then(16, "k15"), JsonError::Kind::duplicate_key},
        Case{"duplicate_of_32nd_key", members_then(32, "k31"), JsonError::Kind::duplicate_key},
        Case{"duplicate_of_64th_key", members_then(64, "k63"), JsonError::Kind::duplicate_key},
        Case{"duplicate_after_growth", members_then(40, "k17"), JsonError::Kind::duplicate_key},
        Case{"depth_129_arrays", nested_arrays(129), JsonError::Kind::too_deep},
        Case{"depth_129_mixed", nested_mixed(129), JsonError::Kind::too_deep},
        Case{"depth_far_too_deep", std::string(100000, '['), JsonError::Kind::too_deep},
        Case{"invalid_utf8_ff", "\"\xff\"", JsonError::Kind::syntax},
        Case{"invalid_utf8_overlong", "\"\xc0\xaf\"", JsonError::Kind::syntax},
        Case{"invalid_utf8_truncated", "\"\xe2\x82\"", JsonError::Kind::syntax},
        Case{"utf8_encoded_surrogate", "\"\xed\xa0\x80\"", JsonError::Kind::syntax},
        Case{"invalid_utf8_in_key", "{\"\xfe\":1}", JsonError::Kind::syntax},
        Case{"lone_high_surrogate", R"("\ud800")", JsonError::Kind::syntax},
        Case{"high_surrogate_then_letter", R"("\ud800\u0041")", JsonError::Kind::syntax},
        Case{"lone_low_surrogate", R"("\udc00")", JsonError::Kind::syntax},
        Case{"trailing_value", "{} {}", JsonError::Kind::syntax},
        Case{"trailing_bracket", "[1]]", JsonError::Kind::syntax},
        Case{"trailing_text", "\"abc\"x", JsonError::Kind::syntax},
        Case{"trailing_nul", "1\0"s, JsonError::Kind::syntax},
        Case{"nul_then_second_value", "{\"a\":1}\0{\"a\":2}"s, JsonError::Kind::syntax},
        Case{"empty", "", JsonError::Kind::syntax}, Case{"white_space_only", " \n", JsonError::Kind::syntax},
        Case{"truncated_object", R"({"a":)", JsonError::Kind::syntax},
        Case{"number_overflow", "1e400", JsonError::Kind::syntax},
        Case{"raw_control_in_string", "\"a\nb\"", JsonError::Kind::syntax}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Together with the depth_129 cases, this pins the limit: kMaxJsonDepth levels are read, and 129
// are refused.
TEST(StrictJson, AcceptsTheDeepestAllowedNesting) {
    EXPECT_TRUE(parse_json_strict(nested_arrays(kMaxJsonDepth)).ok());
    EXPECT_TRUE(parse_ordered_json_strict(nested_mixed(kMaxJsonDepth)).ok());
}

TEST(StrictJson, ReadsValidTextWithSurroundingWhiteSpace) {
    // The escaped surrogate pair must be joined into one four-byte UTF-8 character, which the last
    // check compares byte for byte.
    auto value = parse_json_strict(" \r\n\t{\"a\":[1,-2,3.5,true,null],\"b\":{\"a\":\"\\ud83d\\ude00\"}} \n");
    ASSERT_TRUE(value.ok()) << value.error().detail;
    EXPECT_EQ((*value)["a"], nlohmann::json::parse("[1,-2,3.5,true,null]"));
    // The same key in sibling objects is no duplicate.
    EXPECT_EQ((*value)["b"]["a"], "\xf0\x9f\x98\x80");
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(StrictJson, OverflowingNumbersBecomeInfinitiesOnlyWhenAsked) {
    // Each overflowing number sits among others, in strings and keys with digits and minus signs, so that
    // a reader that counted numbers or signs wrongly would put an infinity in the wrong place.
    const std::string text =
        R"({"a-1e400": "1e400 \" -2e999", "big": [1e400, -1E+999, 2, 1e-400, 123456789012345678901234567890],)"
        R"( "x": {"n": -0.5e309, "m": 1.5, "k": 0.0, "d": 1.7976931348623157e308, "i": -1)" +
        std::string(400, '0') + "}}";
    // Without a JsonNumberOverflow argument, one number out of double range refuses the whole text
    // as a syntax error.
    auto refused = parse_json_strict(text);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, JsonError::Kind::syntax);

    const auto check = [](const auto& value) {
        // The key and the value hold number-like text and an escaped quote, and must come back
        // untouched.
        EXPECT_EQ(value["a-1e400"], "1e400 \" -2e999");
        const auto& big = value["big"];
        ASSERT_EQ(big.size(), 5u);
        // 1e400 becomes +infinity and -1E+999 becomes -infinity. 1e-400 underflows to 0 without
        // refusal. The 30-digit integer is read as the nearest double. The largest finite double
        // stays finite. -0.5e309 and "-1" followed by 400 zeros both become -infinity.
        EXPECT_EQ(big[0].template get<double>(), kInfinity);
        EXPECT_EQ(big[1].template get<double>(), -kInfinity);
        EXPECT_EQ(big[2], 2);
        EXPECT_EQ(big[3].template get<double>(), 0.0);
        EXPECT_DOUBLE_EQ(big[4].template get<double>(), 1.2345678901234568e29);
        EXPECT_EQ(value["x"]["n"].template get<double>(), -kInfinity);
        EXPECT_EQ(value["x"]["m"], 1.5);
        EXPECT_EQ(value["x"]["k"], 0.0);
        EXPECT_EQ(value["x"]["d"], 1.7976931348623157e308);
        EXPECT_EQ(value["x"]["i"].template get<double>(), -kInfinity);
    };
    auto sorted = parse_json_strict(text, JsonNumberOverflow::as_infinity);
    ASSERT_TRUE(sorted.ok()) << sorted.error().detail;
    check(*sorted);
    auto ordered = parse_ordered_json_strict(text, JsonNumberOverflow::as_infinity);
    ASSERT_TRUE(ordered.ok()) << ordered.error().detail;
    check(*ordered);

    // Tolerating large numbers tolerates nothing else.
    for (const std::string bad : {"[1e400", "[1e400,]", "[1e400 2]", "[-]", "[01e400]"}) {
        // Each text is broken in a way unrelated to size: an unclosed array, a trailing comma, a
        // missing comma, a lone minus and a leading zero.
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_json_strict(bad, JsonNumberOverflow::as_infinity).ok());
    }
    // The duplicate check still applies when the repeated key's first value is an infinity.
    auto duplicate = parse_json_strict(R"({"a":1e400,"a":1})", JsonNumberOverflow::as_infinity);
    ASSERT_FALSE(duplicate.ok());
    EXPECT_EQ(duplicate.error().kind, JsonError::Kind::duplicate_key);
}

TEST(StrictJson, OrderedReaderKeepsTheTextsKeyOrder) {
    auto value = parse_ordered_json_strict(R"({"z":1,"a":{"y":2,"b":3}})");
    ASSERT_TRUE(value.ok());
    // The ordered reader writes z before a and y before b, as in the text; a sorted writer would
    // put a first.
    EXPECT_EQ(to_json_text(*value), R"({"z":1,"a":{"y":2,"b":3}})");
}

// An object as large as a reply may be (1 MiB, about 100,000 members), its keys in descending order so
// that sorting them would show, with a nested object of the same kind as its last member.
std::string wide_object() {
    // The inner keys run from "99" down to "0", so any reordering of them changes the written
    // text.
    std::string inner = "{";
    for (int i = 99; i >= 0; --i)
        inner += "\"" + std::to_string(i) + "\":" + std::to_string(i) + (i > 0 ? "," : "}");
    std::string text = "{";
    // Keys run from k95000 down to k1 with values i % 7, so the outer object has 95,000 of these
    // members plus "inner", 95,001 in all.
    for (int i = 95000; i > 0; --i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i % 7) + ",";
    return text + "\"inner\":" + inner + "}";
}

TEST(StrictJson, ReadsAnObjectOfAHundredThousandMembersInTextOrder) {
    const std::string text = wide_object();
    ASSERT_LE(text.size(), 1024u * 1024u);

    auto ordered = parse_ordered_json_strict(text);
    ASSERT_TRUE(ordered.ok()) << ordered.error().detail;
    EXPECT_EQ(ordered->size(), 95001u);
    // Writing the value back gives the identical text, so every member kept its place and no white
    // space was added.
    EXPECT_EQ(to_json_text(*ordered), text);

    auto sorted = parse_json_strict(text);
    ASSERT_TRUE(sorted.ok()) << sorted.error().detail;
    EXPECT_EQ(sorted->size(), 95001u);
    // The sorted reader puts "inner" first because 'i' sorts before 'k'. The value of k95000 is
    // 95000 % 7, which is 3.
    EXPECT_EQ(sorted->begin().key(), "inner");
    EXPECT_EQ((*sorted)["k95000"], 95000 % 7);

    // A key given again anywhere, even as the very last member, still refuses the whole text.
    for (const std::string& again :
         {text.substr(0, text.size() - 1) + ",\"k1\":0}", text.substr(0, text.size() - 2) + ",\"0\":1}}"}) {
        // The first text replaces the final "}" with a repeat of the outer key k1. The second cuts
        // "}}" and repeats the inner key "0" as the inner object's last member.
        auto refused = parse_ordered_json_strict(again);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().kind, JsonError::Kind::duplicate_key);
        EXPECT_EQ(parse_json_strict(again).error().kind, JsonError::Kind::duplicate_key);
    }
}

TEST(StrictJson, WritersReplaceInvalidUtf8InsteadOfThrowing) {
    // The literal is split because \xff followed by b would be read as one longer hex escape.
    const nlohmann::json value = {{"k", std::string("a\xff"
                                                    "b")}};
    EXPECT_EQ(to_json_text(value),
              "{\"k\":\"a\xef\xbf\xbd"
              "b\"}");
    EXPECT_EQ(to_json_text_ascii(value), R"({"k":"a\ufffdb"})");
    // A lone lead byte at the end of a string is replaced in the same way, and the ordered value
    // keeps z before a.
    const nlohmann::ordered_json ordered = {{"z", std::string("\xc3")}, {"a", 1}};
    EXPECT_EQ(to_json_text(ordered), "{\"z\":\"\xef\xbf\xbd\",\"a\":1}");
}

TEST(StrictJson, AsciiWriterEscapesLineSeparators) {
    const nlohmann::json value = std::string(
        "a\xe2\x80\xa8"
        "b\xc3\xa9");
    EXPECT_EQ(to_json_text_ascii(value), R"("a\u2028b\u00e9")");
    EXPECT_EQ(to_json_text(value),
              "\"a\xe2\x80\xa8"
              "b\xc3\xa9\"");
}

}  // namespace
}  // namespace velka::net
