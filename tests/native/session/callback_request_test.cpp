/*
 * Checks judge_callback_request on single request lines against a fixed 32-character state,
 * together with the two helpers it relies on: splitting at white space and comparing states. The
 * case table spells out the rules. Only an exact GET of /callback passes, and the line ends at the
 * first CR LF. Names and values are percent- and plus-decoded, the last duplicate wins and error
 * beats code. Invalid UTF-8 becomes U+FFFD.
 */
#include "formats/callback_request.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka::session {
namespace {

const std::string kState(32, 'S');

// Each case gives a line, the kind it must be judged as, and the code; code defaults to empty, and
// bad and error outcomes must carry that empty code.
TEST(CallbackRequest, RequestLines) {
    using Kind = CallbackOutcome::Kind;
    struct Case {
        std::string line;
        Kind kind;
        std::string code = {};
    };
    const std::string s = kState;
    // A dot segment is resolved, so /x/../callback passes, and a fragment after the state is
    // dropped. A trailing slash, another letter case, an absolute URL, POST or a lowercase get are
    // refused.
    const Case cases[] = {
        {"GET /callback?code=abc&state=" + s + " HTTP/1.1\r\n", Kind::code, "abc"},
        {"GET /callback?code=abc&state=" + s + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", Kind::code, "abc"},
        {"GET /callback?state=" + s + "&code=abc", Kind::code,
         "abc"},  // no version: further pieces are optional
        {"GET /callback?code=abc&state=" + s.substr(1) + "T HTTP/1.1", Kind::bad},  // wrong state
        {"GET /callback?code=abc&state=" + s.substr(1) + " HTTP/1.1", Kind::bad},   // one character short
        {"GET /callback?code=abc HTTP/1.1", Kind::bad},                             // no state
        {"GET /callback?code=abc&state= HTTP/1.1", Kind::bad},                      // empty state
        {"GET /callback?error=access_denied&state=" + s + " HTTP/1.1", Kind::error},
        {"GET /callback?code=abc&error=x&state=" + s + " HTTP/1.1", Kind::error},  // the error wins
        {"GET /callback?error=&state=" + s + " HTTP/1.1", Kind::error},
        {"GET /callback?state=" + s + "&code=a&code=b HTTP/1.1", Kind::code, "b"},  // the last one counts
        {"GET /callback?%63ode=x&%73tate=" + s + " HTTP/1.1", Kind::code, "x"},
        {"GET /callback?code=a+b%2Bc&state=" + s + " HTTP/1.1", Kind::code, "a b+c"},
        {"GET /callback?code=&state=" + s + " HTTP/1.1", Kind::code, ""},
        {"GET /callback?state=" + s + " HTTP/1.1", Kind::bad},  // neither code nor error
        {"GET /callback?code=abc&state=" + s + "#frag HTTP/1.1", Kind::code, "abc"},
        {"GET /x/../callback?code=abc&state=" + s + " HTTP/1.1", Kind::code, "abc"},
        {"GET /callback/?code=abc&state=" + s + " HTTP/1.1", Kind::bad},
        {"GET /Callback?code=abc&state=" + s + " HTTP/1.1", Kind::bad},
        {"GET http://127.0.0.1:4000/callback?code=abc&state=" + s + " HTTP/1.1", Kind::bad},
        {"POST /callback?code=abc&state=" + s + " HTTP/1.1", Kind::bad},
        {"get /callback?code=abc&state=" + s + " HTTP/1.1", Kind::bad},
        {"GET\t/callback?code=abc&state=" + s + "\tHTTP/1.1", Kind::code, "abc"},
        {"  GET   /callback?code=abc&state=" + s + "   HTTP/1.1  ", Kind::code, "abc"},
        {"GET\xE3\x80\x80/callback?code=abc&state=" + s, Kind::code, "abc"},  // U+3000 separates too
        {"GET\xC2\xA0/callback?code=abc&state=" + s, Kind::code, "abc"},      // U+00A0
        {"GET", Kind::bad},
        {"", Kind::bad},
        {"\r\nGET /callback?code=abc&state=" + s, Kind::bad},  // the line is the part before the first CR LF
        {"GET /callback?code=\xFF&state=" + s, Kind::code, "\xEF\xBF\xBD"},  // invalid UTF-8 is replaced
        {"GET /callback?code=abc&state=" + s.substr(1) + "\xFF", Kind::bad},
        {"GET /callback?code=%FF&state=" + s, Kind::code, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The same kState is the expected state for every line, so any change to the state's bytes
        // or length gives bad.
        const auto outcome = judge_callback_request(c.line, kState);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.code, c.code);
    }
}

// Leading, trailing and repeated separators give no empty pieces. Unicode spaces split as ASCII
// white space does, while U+200B stays inside its piece.
TEST(CallbackRequest, WhiteSpaceSplitting) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(split_at_white_space(""), Pieces{});
    EXPECT_EQ(split_at_white_space(" \t\r\n\v\f"), Pieces{});
    EXPECT_EQ(split_at_white_space(" a  b\xE2\x80\xA8"
                                   "c\xE2\x80\x8B"),
              (Pieces{"a", "b", "c\xE2\x80\x8B"}));  // U+200B is no space
    EXPECT_EQ(split_at_white_space("\xC2\x85x\xE2\x80\x80y\xE3\x80\x80"), (Pieces{"x", "y"}));
}

// Strings are equal only with the same length and bytes: one extra byte, or a difference at the
// first or last byte, makes them unequal, and two empty strings are equal.
TEST(CallbackRequest, StateComparison) {
    EXPECT_TRUE(constant_time_equal(kState, kState));
    EXPECT_FALSE(constant_time_equal(kState, kState + "S"));
    EXPECT_FALSE(constant_time_equal(kState, "T" + kState.substr(1)));
    EXPECT_FALSE(constant_time_equal(kState, kState.substr(1) + "T"));
    EXPECT_TRUE(constant_time_equal("", ""));
}

}  // namespace
}  // namespace velka::session
