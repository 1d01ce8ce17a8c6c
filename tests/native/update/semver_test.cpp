/*
 * Checks the version rules the updater relies on: strict SemVer parsing that writes each accepted
 * text back unchanged, a release rule that strips leading lowercase v's, a total order that also
 * ranks versions of equal precedence by their build part, and the newer-than-running decision
 * built on that order. Each test feeds literal texts through parse_semver or parse_release_version
 * and checks the results with to_string, compare_versions or is_newer_release. Because build parts
 * are ordered too, 0.1.3+1 ranks above 0.1.3 here.
 */
#include "formats/semver.hpp"

#include "core/app_constants.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka::update {
namespace {

TEST(SemVer, AcceptsStrictSemVerAndWritesItBackUnchanged) {
    const char* valid[] = {
        "0.0.0",
        "0.1.3",
        "1.2.3-alpha.1",
        "1.0.0-x-y-z.--",
        "1.0.0-0.3.7",
        "1.2.3+build.001",  // leading zeros are allowed in build identifiers
        "1.0.0-rc.1+0.build.1-rc.10000aaa-kk-0.1",
        "18446744073709551615.0.0",
    };
    // Round-tripping through to_string shows the parser keeps each identifier's text as written,
    // such as the zeros of "build.001".
    for (const char* text : valid) {
        const auto version = parse_semver(text);
        ASSERT_TRUE(version.has_value()) << text;
        EXPECT_EQ(to_string(*version), text);
    }
}

TEST(SemVer, RefusesWhatSemVerDoesNotAllow) {
    // The last entry is one above 18446744073709551615, the largest unsigned 64-bit value, which
    // the valid list accepts; each number part must therefore fit in 64 bits.
    const char* invalid[] = {
        "",
        "1",
        "1.0",  // two numbers
        "1.0.0.0",
        "01.0.0",  // leading zero in a number
        "1.01.0",
        "1.0.00",
        "1.0.0-01",    // leading zero in a numeric pre-release identifier
        "1.0.0-",      // empty pre-release
        "1.0.0+",      // empty build
        "1.0.0-a..b",  // empty identifier
        "1.0.0+a.",
        "1.0.0-a_b",  // character outside the identifier set
        "1.0.0+a+b",
        "v1.0.0",  // "v" is the release rule's, not SemVer's
        " 1.0.0",
        "1.0.0 ",
        "-1.0.0",
        "1.-0.0",
        "1..0",
        "18446744073709551616.0.0",  // does not fit
    };
    for (const char* text : invalid) EXPECT_FALSE(parse_semver(text).has_value()) << text;
}

// Any number of lowercase v's is stripped before strict parsing. An uppercase V is refused, as is
// a bare "v" that leaves nothing to parse, and so is a trailing v.
TEST(SemVer, ReleaseVersionDropsAnyNumberOfLeadingLowerCaseVs) {
    EXPECT_EQ(to_string(parse_release_version("v0.1.4").value()), "0.1.4");
    EXPECT_EQ(to_string(parse_release_version("vv1.0.0").value()), "1.0.0");
    EXPECT_EQ(to_string(parse_release_version("1.0.0").value()), "1.0.0");
    EXPECT_FALSE(parse_release_version("v").has_value());
    EXPECT_FALSE(parse_release_version("V1.0.0").has_value());
    EXPECT_FALSE(parse_release_version("v1.0").has_value());
    EXPECT_FALSE(parse_release_version("1.0.0v").has_value());
}

// 0.1.3 and 0.1.3+1 have equal SemVer precedence but must still be ordered. A build list that
// extends another, as 1.5 extends 1, ranks above it.
TEST(SemVer, OrdersByPrecedenceThenByBuildPart) {
    // Ascending; every earlier entry must rank below every later one.
    const std::vector<std::string> ascending = {
        "0.1.3-beta.1", "0.1.3",        "0.1.3+1",       "0.1.3+1.5",     "0.1.3+2",
        "0.1.3+10",  // numeric build identifiers compare by value
        "0.1.3+a",   // and rank below alphanumeric ones
        "0.1.4-beta.1", "0.1.4",        "1.0.0-alpha",   "1.0.0-alpha.1", "1.0.0-alpha.beta",
        "1.0.0-beta",   "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",    "1.0.0-rc.1+build",
        "1.0.0",        "1.9.0",        "1.10.0",        "1.11.0",        "2.0.0",
        "10.0.0",
    };
    // Each of the 23 entries is compared with itself and, in both directions, with every later
    // entry. That is 253 pairs, so the order is checked to be consistent across the whole list.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        const auto a = parse_semver(ascending[i]).value();
        EXPECT_EQ(compare_versions(a, a), std::strong_ordering::equal) << ascending[i];
        for (std::size_t j = i + 1; j < ascending.size(); ++j) {
            const auto b = parse_semver(ascending[j]).value();
            EXPECT_EQ(compare_versions(a, b), std::strong_ordering::less)
                << ascending[i] << " < " << ascending[j];
            EXPECT_EQ(compare_versions(b, a), std::strong_ordering::greater)
                << ascending[j] << " > " << ascending[i];
        }
    }
}

// 01 and 1 have the same numeric value, so ranking build identifiers by value alone would tie
// them. The versions must still differ under != and under compare_versions.
TEST(SemVer, BuildPartsDifferingOnlyInLeadingZerosAreStillDifferentVersions) {
    const auto a = parse_semver("1.0.0+01").value();
    const auto b = parse_semver("1.0.0+1").value();
    EXPECT_NE(a, b);
    EXPECT_NE(compare_versions(a, b), std::strong_ordering::equal);
}

// The expectations assume a running version of 0.1.3. The same version, with or without a v, is
// not newer, and neither is an older core or a pre-release of it. 0.1.3+1 is newer only because a
// build part ranks above none.
TEST(SemVer, OnlyAGreaterVersionThanTheRunningOneIsNewer) {
    const auto running = parse_semver(app::kVersion).value();
    const struct {
        const char* release;
        bool newer;
    } cases[] = {
        {"0.1.3", false},        {"v0.1.3", false}, {"0.1.2", false},
        {"0.1.3-beta.1", false}, {"0.1.3+1", true}, {"0.1.4-beta.1", true},
        {"v0.1.4", true},        {"0.2.0", true},   {"1.0.0", true},
    };
    for (const auto& c : cases) {
        // Releases go through parse_release_version, so the v-prefixed cases parse.
        EXPECT_EQ(is_newer_release(parse_release_version(c.release).value(), running), c.newer) << c.release;
    }
}

}  // namespace
}  // namespace velka::update
