/*
 * Tests the pieces a sign-in page URL is made of: the PKCE verifier and challenge, the random
 * state, the locale segment of the authorize path, the device label taken from environment
 * variables, and the order and encoding of the query pairs. The helpers check the base64url
 * alphabet, stand in a fixed map for the process environment, and form-encode text on their own.
 * The expected URLs are therefore not produced by the code under test.
 */
#include "session/sign_in_page.hpp"
#include "session/crypto.hpp"
#include "session/pkce.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace velka::session {
namespace {

// True only when every character is an ASCII letter, a digit, '-' or '_', so a padded value with
// '=' fails; an empty string passes because all_of over an empty range is true.
bool is_base64url(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// The map is moved into the lambda, so the lookup owns its copy and outlives the argument; a name
// missing from the map answers nullopt, just as an unset variable does.
net::EnvironmentLookup environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

// application/x-www-form-urlencoded, written out independently of the URL library.
std::string form_encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // The c < 0x80 test keeps only ASCII letters and digits, so a locale in which isalnum
        // accepts high bytes still gets them percent-escaped.
        if (std::isalnum(c) != 0 && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == '*' || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            // Every other byte becomes '%' plus two upper-case hex digits, high nibble first: '('
            // is 0x28, giving "%28", and ',' is 0x2C, giving "%2C".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

TEST(Pkce, ChallengeIsTheS256OfTheVerifier) {
    // RFC 7636, appendix B.
    EXPECT_EQ(pkce_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, EverySignInGetsFreshValuesOfTheRightShape) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const auto pair = pkce_pair();
        EXPECT_EQ(pair.verifier.size(), 64u);
        // 43 characters is a 32-byte SHA-256 digest in base64url without padding: 32 bytes make 42
        // full characters plus one more for the last 2 bits.
        EXPECT_EQ(pair.challenge.size(), 43u);
        EXPECT_TRUE(is_base64url(pair.verifier) && is_base64url(pair.challenge));
        EXPECT_EQ(pair.challenge, pkce_challenge(pair.verifier));
        const auto state = random_urlsafe(24);
        // 24 random bytes encode to exactly 32 base64url characters (24 / 3 × 4), with no padding
        // because 24 is a multiple of 3.
        EXPECT_EQ(state.size(), 32u);
        EXPECT_TRUE(is_base64url(state));
        // Verifiers and states share one set, so over 20 rounds any repeat fails the insert,
        // whether between two verifiers, two states or one of each.
        EXPECT_TRUE(seen.insert(pair.verifier).second);
        EXPECT_TRUE(seen.insert(state).second);
    }
}

TEST(SignInPage, LanguageSegment) {
    const std::string base = "https://kelu-velka.gg";
    struct Case {
        std::optional<std::string_view> locale;
        std::string url;
    };
    // Only "en" and "es" get a path segment; upper-case "EN", an unlisted locale, the empty string
    // and no locale at all fall back to the path with no prefix.
    const Case cases[] = {
        {"en", base + "/en/launcher/authorize"}, {"es", base + "/es/launcher/authorize"},
        {"uk", base + "/launcher/authorize"},    {std::nullopt, base + "/launcher/authorize"},
        {"EN", base + "/launcher/authorize"},    {"de", base + "/launcher/authorize"},
        {"", base + "/launcher/authorize"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(authorize_url(base, c.locale), c.url) << c.locale.value_or("(none)");
}

TEST(SignInPage, DeviceLabel) {
    const std::string bare = device_label(environment({}));
    ASSERT_TRUE(bare.ends_with(" (Linux)"));
    // Dropping the final ')' lets each expectation add ", host)": with HOSTNAME=build-01 the label
    // is open + ", build-01)".
    const std::string open = bare.substr(0, bare.size() - 1);  // the label up to the closing parenthesis
    struct Case {
        std::map<std::string, std::string> variables;
        std::string label;
    };
    // The cases show that COMPUTERNAME wins over HOSTNAME even when it is empty, and that '_' and
    // '.' are dropped while '-' is kept. They also show that a name is cut to 32 characters after
    // filtering, so 40 'A's give 32 and "_._" plus 32 'b's plus 'c' gives the 32 'b's, and that
    // only a COMPUTERNAME that is not valid UTF-8 lets HOSTNAME through.
    const Case cases[] = {
        {{}, bare},
        {{{"HOSTNAME", "build-01"}}, open + ", build-01)"},
        {{{"COMPUTERNAME", "DESKTOP_01.home"}, {"HOSTNAME", "other"}}, open + ", DESKTOP01home)"},
        // Nothing survives the filter, and HOSTNAME is not consulted because COMPUTERNAME is set.
        {{{"COMPUTERNAME", "\xD0\x9F\xD0\x9A \xD0\xA2\xD0\xB0\xD1\x80\xD0\xB0\xD1\x81\xD0\xB0"},
          {"HOSTNAME", "h"}},
         bare},
        {{{"COMPUTERNAME", ""}, {"HOSTNAME", "h"}}, bare},
        {{{"COMPUTERNAME", std::string(40, 'A')}}, open + ", " + std::string(32, 'A') + ")"},
        {{{"COMPUTERNAME", "_._" + std::string(32, 'b') + "c"}}, open + ", " + std::string(32, 'b') + ")"},
        // Not valid UTF-8: as if unset.
        {{{"COMPUTERNAME", "pc\xFF"}, {"HOSTNAME", "fallback"}}, open + ", fallback)"},
    };
    for (const Case& c : cases) EXPECT_EQ(device_label(environment(c.variables)), c.label);
}

TEST(SignInPage, QueryPairsInOrderAndEncoded) {
    // The label comes from HOSTNAME=pc-1 alone, so it ends in "(Linux, pc-1)", which the second
    // find below looks for.
    const std::string device = device_label(environment({{"HOSTNAME", "pc-1"}}));
    const auto url = sign_in_page_url("https://kelu-velka.gg", "en",
                                      {.redirect_uri = "http://127.0.0.1:4321/callback",
                                       .code_challenge = "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM",
                                       .state = "st-_8",
                                       .device = device});
    ASSERT_TRUE(url);
    // Pair order is fixed: redirect_uri, code_challenge, code_challenge_method=S256, state,
    // device. ':' and '/' in the redirect are escaped, while '-' and '_' in the state pass
    // unchanged.
    EXPECT_EQ(
        *url,
        "https://kelu-velka.gg/en/launcher/authorize?redirect_uri=http%3A%2F%2F127.0.0.1%3A4321%2Fcallback"
        "&code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM&code_challenge_method=S256&state=st-_8"
        "&device=" +
            form_encode(device));
    // The label's letters travel as UTF-8 bytes, its space as "+", "(", "," and ")" escaped.
    EXPECT_NE(url->find("device=%D0%9B"), std::string::npos);
    // " (Linux, pc-1)" form-encodes to "+%28Linux%2C+pc-1%29": each space becomes '+', and '(',
    // ',' and ')' become %28, %2C and %29.
    EXPECT_NE(url->find("+%28Linux%2C+pc-1%29"), std::string::npos);
}

TEST(SignInPage, AnUnparsableWebBaseIsAnError) {
    // With no locale and empty parameters, a base that does not parse as a URL yields an error
    // result instead of a string.
    EXPECT_FALSE(sign_in_page_url("not a base", std::nullopt, {}));
}

}  // namespace
}  // namespace velka::session
