/*
 * Runs pairs of API and web base URLs through check_service_origins and expects either no failure
 * or exactly the listed message. Because only the first broken rule is reported, rows that break
 * several rules pin the order in which the rules are applied. The other tests tie the exposed base
 * texts and stripped bases to the compiled VELKA_API_URL and VELKA_WEB_URL macros, check that
 * strip_one_trailing_slash removes at most one slash, and check that service_origins() keeps a
 * single result that agrees with config_error().
 */
#include "net/service_origins.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velka::net {
namespace {

// The reference base that every rule accepts. Most rows pair it with the base under test, so only
// the other base can fail.
constexpr const char* kPublic = "https://kelu-velka.gg";
// Each rule's message is spelled once, so all rows for that rule compare against the same text.
// These name only the API variable; failures of the web base are written out in full in their own
// rows.
constexpr const char* kNoHost = "VELKA_API_URL must include a host";
constexpr const char* kExtras = "VELKA_API_URL must not contain credentials, query parameters or fragments";
constexpr const char* kPath = "VELKA_API_URL must be an origin without a path";
constexpr const char* kHttps = "VELKA_API_URL must use https";
constexpr const char* kDnsHost = "VELKA_API_URL must use a public DNS host";
constexpr const char* kPublicOrigin = "VELKA_API_URL must use the KELU Velka public origin";

// One row of the table. failure is nullopt when both bases are accepted; otherwise it is the
// single message of the first rule the pair breaks.
struct Case {
    const char* api;
    const char* web;
    std::optional<std::string> failure;
};

// Each base is checked alone (the other one valid) unless the case names both.
const Case kCases[] = {
    // Accepted.
    {kPublic, kPublic, std::nullopt},
    {"https://kelu-velka.gg/", kPublic, std::nullopt},
    {"https://kelu-velka.gg:8443", kPublic, std::nullopt},
    {"https://kelu-velka.gg:443/", kPublic, std::nullopt},
    {"https://KELU-VELKA.GG", kPublic, std::nullopt},
    {"https://kelu-velka.gg.", kPublic, std::nullopt},
    {"https://kelu-velka.gg..", kPublic, std::nullopt},
    {"http://localhost:5173", kPublic, std::nullopt},
    {"http://127.0.0.1:47611", "http://127.0.0.1:47611/", std::nullopt},
    {"http://127.1:47611", kPublic, std::nullopt},
    {"https://[::1]", kPublic, std::nullopt},
    {"http://[::1]:8080", kPublic, std::nullopt},
    {"http://app.localhost:3000", kPublic, std::nullopt},
    {"https://localhost", kPublic, std::nullopt},
    {"ftp://localhost", kPublic, std::nullopt},
    // Rule 1: the parser's own description follows the name.
    {"kelu-velka.gg", kPublic, "VELKA_API_URL: relative URL without a base"},
    {"", kPublic, "VELKA_API_URL: relative URL without a base"},
    {"https://", kPublic, "VELKA_API_URL: empty host"},
    {"https://kelu velka.gg", kPublic, "VELKA_API_URL: invalid host character"},
    {"https://kelu-velka.gg:65536", kPublic, "VELKA_API_URL: port out of range"},
    {"https://ｋｅｌｕ-velka.gg", kPublic, "VELKA_API_URL: non-ASCII host names are not supported"},
    // Rule 2.
    {"mailto:team@kelu-velka.gg", kPublic, kNoHost},
    {"file:///", kPublic, kNoHost},
    {"foo://", kPublic, kNoHost},
    // Rule 4, before the path, scheme and loopback rules.
    {"https://kelu-velka.gg?", kPublic, kExtras},
    {"https://kelu-velka.gg#", kPublic, kExtras},
    {"https://kelu-velka.gg?x=1", kPublic, kExtras},
    {"https://kelu-velka.gg/#top", kPublic, kExtras},
    {"https://user@kelu-velka.gg", kPublic, kExtras},
    {"https://:pw@kelu-velka.gg", kPublic, kExtras},
    {"https://user@kelu-velka.gg/api", kPublic, kExtras},
    {"http://user@localhost", kPublic, kExtras},
    // Rule 5, before the scheme rule.
    {"https://kelu-velka.gg/api", kPublic, kPath},
    {"https://kelu-velka.gg//", kPublic, kPath},
    {"http://kelu-velka.gg/api", kPublic, kPath},
    {"http://localhost/api", kPublic, kPath},
    // Rule 6.
    {"http://kelu-velka.gg", kPublic, kHttps},
    {"http://10.0.0.1", kPublic, kHttps},
    {"http://localhost.", kPublic, kHttps},
    {"foo://kelu-velka.gg", kPublic, kHttps},
    {"wss://kelu-velka.gg", kPublic, kHttps},
    // Rule 8.
    {"https://10.0.0.1", kPublic, kDnsHost},
    {"https://192.0.2.1", kPublic, kDnsHost},
    {"https://[2001:db8::1]", kPublic, kDnsHost},
    {"https://1.2.3.4..", kPublic, kDnsHost},
    {"https://localhost.", kPublic, kDnsHost},
    {"https://kelu-velka.test", kPublic, kDnsHost},
    {"https://x.invalid", kPublic, kDnsHost},
    {"https://.invalid", kPublic, kDnsHost},
    {"https://docs.example", kPublic, kDnsHost},
    {"https://example.com", kPublic, kDnsHost},
    {"https://www.example.org", kPublic, kDnsHost},
    {"https://example.net.", kPublic, kDnsHost},
    {"https://host.local", kPublic, kDnsHost},
    {"https://svc.internal", kPublic, kDnsHost},
    {"https://...", kPublic, kDnsHost},
    // Rule 9: suffixes count only as whole labels.
    {"https://kelutest", kPublic, kPublicOrigin},
    {"https://notexample.com", kPublic, kPublicOrigin},
    {"https://evil.com", kPublic, kPublicOrigin},
    {"https://sub.kelu-velka.gg", kPublic, kPublicOrigin},
    {"https://kelu-velka.gg.evil.com", kPublic, kPublicOrigin},
    // The web base is examined only after the API base passed.
    {kPublic, "https://kelu-velka.gg/uk", "VELKA_WEB_URL must be an origin without a path"},
    {kPublic, "http://kelu-velka.gg", "VELKA_WEB_URL must use https"},
    {"http://kelu-velka.gg", "https://kelu-velka.gg/uk", kHttps},
};

// All rows run in one test. SCOPED_TRACE labels any failed expectation with the pair, so the row
// at fault can be found. For example, a row with both credentials and a path expects the
// credentials message, which shows that rule runs before the path rule.
TEST(CheckServiceOrigins, AppliesTheRulesInOrder) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("api ") + c.api + ", web " + c.web);
        // The optionals are compared whole, so an accepted pair must return nullopt and a refused
        // one the exact text, not just any failure.
        EXPECT_EQ(check_service_origins(c.api, c.web), c.failure);
    }
}

// These read the same macros the build compiles in, so they hold for whatever bases the build was
// given, valid or not.
TEST(ServiceOriginsBuild, BasesAreTheCompiledTexts) {
    EXPECT_EQ(api_base_text(), VELKA_API_URL);
    EXPECT_EQ(web_base_text(), VELKA_WEB_URL);
    // The bases used for requests are the compiled texts with at most one trailing slash removed.
    EXPECT_EQ(api_base(), strip_one_trailing_slash(VELKA_API_URL));
    EXPECT_EQ(web_base(), strip_one_trailing_slash(VELKA_WEB_URL));
}

// A base accepted with its trailing "/" must not give "//v1/..." once a path is appended.
TEST(ServiceOriginsBuild, StripsExactlyOneTrailingSlash) {
    // A single trailing slash is removed, so appending a path such as "/v1/me" gives one slash at
    // the join.
    EXPECT_EQ(strip_one_trailing_slash("https://kelu-velka.gg/"), "https://kelu-velka.gg");
    EXPECT_EQ(strip_one_trailing_slash("https://kelu-velka.gg"), "https://kelu-velka.gg");
    // Only one slash goes, so a doubled slash leaves one behind. That base is refused by the path
    // rule in any case, as a row above shows.
    EXPECT_EQ(strip_one_trailing_slash("https://kelu-velka.gg//"), "https://kelu-velka.gg/");
    // Empty input comes back empty instead of failing.
    EXPECT_EQ(strip_one_trailing_slash(""), "");
}

// service_origins() returns a reference. Equal addresses across two calls show the result is
// computed once and kept.
TEST(ServiceOriginsBuild, IsComputedOnceAndMatchesConfigError) {
    const auto& first = service_origins();
    EXPECT_EQ(&first, &service_origins());
    EXPECT_EQ(first, check_service_origins(VELKA_API_URL, VELKA_WEB_URL));
    const auto error = config_error();
    // This is an ASSERT, so the dereferences below run only when both hold a value. config_error
    // is expected to wrap the same message with errors::config.
    ASSERT_EQ(error.has_value(), first.has_value());
    if (error) {
        EXPECT_EQ(*error, errors::config(*first));
    }
}

}  // namespace
}  // namespace velka::net
