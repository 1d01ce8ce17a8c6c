// What the reference table cannot show: byte input that is not UTF-8, our accessors, and hostile input.

#include "formats/url.hpp"
#include "formats/form_urlencoded.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka::net {
namespace {

// In the path, query and fragment, each ill-formed UTF-8 unit becomes one U+FFFD, written as
// %EF%BF%BD. A stray byte, a truncated sequence and each byte of an encoded surrogate all count as
// one unit, so the last part gives three. The same kind of byte in the host makes the parse fail.
TEST(Url, IllFormedUtf8IsReadAsReplacementCharacters) {
    const auto url = parse_url("http://h/a\xFF\xC3?b\xE2\x82#c\xED\xA0\x80");
    ASSERT_TRUE(url.ok()) << url.error();
    EXPECT_EQ(url->href(), "http://h/a%EF%BF%BD%EF%BF%BD?b%EF%BF%BD#c%EF%BF%BD%EF%BF%BD%EF%BF%BD");
    EXPECT_FALSE(parse_url("http://h\xFF/").ok());
    EXPECT_EQ(serialize_form_urlencoded(FormPairs{{"a\xFF", "\xC3"}}), "a%EF%BF%BD=%EF%BF%BD");
}

TEST(Url, ReportsTheKindOfHost) {
    struct Case {
        const char* input;
        std::optional<HostKind> kind;
        const char* hostname;
    };
    // The cases cover these rules: a domain is lowercased; "127.1" is IPv4 shorthand and is
    // expanded; an IPv6 address is written compressed; a non-special scheme keeps an opaque host
    // as written; a file URL with an empty host or "localhost" has an empty host; mailto has no
    // host at all.
    const Case cases[] = {
        {"https://Kelu-Velka.GG", HostKind::kDomain, "kelu-velka.gg"},
        {"http://127.1", HostKind::kIpv4, "127.0.0.1"},
        {"http://[0:0::1]:8080", HostKind::kIpv6, "[::1]"},
        {"steam://connect/1.2.3.4", HostKind::kOpaque, "connect"},
        {"file:///C:/x", HostKind::kEmpty, ""},
        {"file://localhost/x", HostKind::kEmpty, ""},
        {"mailto:x@kelu-velka.gg", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const auto url = parse_url(c.input);
        ASSERT_TRUE(url.ok()) << url.error();
        EXPECT_EQ(url->host_kind(), c.kind);
        EXPECT_EQ(url->has_host(), c.kind.has_value());
        EXPECT_EQ(url->hostname(), c.hostname);
    }
}

TEST(Url, TellsAnAbsentQueryAndFragmentFromEmptyOnes) {
    const auto bare = parse_url("https://h/p");
    const auto empty = parse_url("https://h/p?#");
    ASSERT_TRUE(bare.ok() && empty.ok());
    EXPECT_FALSE(bare->query());
    EXPECT_FALSE(bare->fragment());
    // `query()` is engaged but empty here. Comparing the optional with "" checks both that it is
    // engaged and what it holds.
    EXPECT_EQ(empty->query(), "");
    EXPECT_EQ(empty->fragment(), "");
    EXPECT_TRUE(bare->search_params().empty());
    EXPECT_TRUE(empty->search_params().empty());
}

TEST(Url, ReadsTheCallbackQueryAsFormPairs) {
    // "/x/.." is removed from the path, "%63" decodes to "c" so both pairs are named "code", "+"
    // becomes a space, and the fragment is not part of the query.
    const auto url = parse_url("http://127.0.0.1/x/../callback?state=S&%63ode=a+b&code=c%20d#ignored");
    ASSERT_TRUE(url.ok());
    EXPECT_EQ(url->path(), "/callback");
    EXPECT_EQ(url->search_params(), (FormPairs{{"state", "S"}, {"code", "a b"}, {"code", "c d"}}));
}

TEST(Url, AppendingNoPairsLeavesTheUrlAlone) {
    // The empty query "?" must survive: appending nothing neither drops it nor adds a separator.
    auto url = parse_url("https://h/p?");
    ASSERT_TRUE(url.ok());
    url->append_search_params({});
    EXPECT_EQ(url->href(), "https://h/p?");
}

TEST(Url, ResolvesAgainstABaseWithoutChangingIt) {
    const auto base = parse_url("https://kelu-velka.gg/uk/news/?page=2#top");
    ASSERT_TRUE(base.ok());
    // "../servers" against the folder "/uk/news/" climbs to "/uk/". The base's query and fragment
    // are not carried over.
    const auto url = parse_url("../servers?game=rust", &*base);
    ASSERT_TRUE(url.ok());
    EXPECT_EQ(url->href(), "https://kelu-velka.gg/uk/servers?game=rust");
    EXPECT_EQ(base->href(), "https://kelu-velka.gg/uk/news/?page=2#top");
}

// Large hostile inputs finish and give the standard's answer (the parser is linear, never recursive).
TEST(Url, SurvivesLargeHostileInput) {
    const std::string many_ats(200'000, '@');
    // With nothing after the last '@', the host is empty, which the standard rejects.
    EXPECT_FALSE(parse_url("http://" + many_ats).ok());
    const auto users = parse_url("http://" + many_ats + "h/");
    ASSERT_TRUE(users.ok());
    // Everything before the last '@' is the username, because there is no ':'. Its 199,999 '@'
    // characters are each encoded as "%40", giving 3 × 199,999 bytes.
    EXPECT_EQ(users->username().size(), 3 * (many_ats.size() - 1));

    std::string climb = "http://h";
    // Climbing above the root stays at the root, so 100,000 ".." segments leave only "/x".
    for (int i = 0; i < 100'000; ++i) climb += "/..";
    const auto top = parse_url(climb + "/x");
    ASSERT_TRUE(top.ok());
    EXPECT_EQ(top->href(), "http://h/x");

    // Leading zeros in the port are allowed, however many there are.
    const auto zeros = parse_url("http://h:" + std::string(100'000, '0') + "8080/");
    ASSERT_TRUE(zeros.ok());
    EXPECT_EQ(zeros->port(), 8080);

    // A host of 100,000 nines is read as a number far too large for IPv4. The 100,000 colons are
    // not a valid IPv6 address, and the brackets are never closed.
    EXPECT_FALSE(parse_url("http://" + std::string(100'000, '9')).ok());
    EXPECT_FALSE(parse_url("http://[" + std::string(100'000, ':') + "]").ok());
    EXPECT_FALSE(parse_url("http://" + std::string(100'000, '[')).ok());
    // Empty sequences between '&' separators are skipped, so no pairs come out.
    EXPECT_EQ(parse_form_urlencoded(std::string(100'000, '&')).size(), 0u);
}

}  // namespace
}  // namespace velka::net
