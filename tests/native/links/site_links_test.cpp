/*
 * Checks the two link commands against tables of inputs, where each case either hands exactly one
 * URL to a fresh RecordingOpener or answers a given CommandError with nothing opened. open_site
 * appends a checked path to the configured web base unchanged. open_checkout parses a full URL and
 * opens its normalised form only for a payment provider page or a page of the web base's own
 * origin. The build's configuration error is answered before anything else, then an unparsable
 * link, then a web base that does not parse, and an opener failure is answered as the browser
 * error.
 */
#include "shell/site_links.hpp"

#include "platform/fake/recording_opener.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka::shell {
namespace {

// No configuration error and an https web base; most cases run against this.
const SiteLinkConfig kValidBuild{std::nullopt, "https://kelu-velka.gg"};

struct LinkCase {
    std::string label;
    std::string input;
    // The URL handed to the opener, or the error answered (and nothing opened).
    std::optional<std::string> opened;
    std::optional<CommandError> error;
};

using LinkCommand = Result<Ok, CommandError> (*)(std::string_view, const SiteLinkConfig&, platform::Opener&);

// Each case gets its own opener so that opened() shows only that case's call.
void expect_cases(LinkCommand command, const SiteLinkConfig& config, const std::vector<LinkCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        platform::RecordingOpener opener;
        const auto result = command(c.input, config, opener);
        if (c.opened) {
            // The message is only evaluated when the assertion fails, so error() is read just for
            // an unexpected failure.
            EXPECT_TRUE(result.ok()) << result.error().message();
            EXPECT_EQ(opener.opened(), std::vector<std::string>{*c.opened});
        } else {
            // An ASSERT here returns from expect_cases, so the remaining cases are skipped once
            // one succeeds when it should not.
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error(), *c.error);
            EXPECT_TRUE(opener.opened().empty());
        }
    }
}

// Builds a case that expects url opened and no error.
LinkCase opens(std::string label, std::string input, std::string url) {
    return {std::move(label), std::move(input), std::move(url), std::nullopt};
}
// Builds a case that expects error answered and nothing opened.
LinkCase refused(std::string label, std::string input, CommandError error) {
    return {std::move(label), std::move(input), std::nullopt, std::move(error)};
}

TEST(OpenSite, PathsAreCheckedByEveryRuleAndAppendedToTheWebBaseAsGiven) {
    const auto bad = errors::bad_path_site();
    // A slash and 199 letters make 200 bytes, the longest path accepted; one more byte is refused.
    const std::string longest = "/" + std::string(199, 'a');
    // Paths are appended without decoding, so queries, fragments, non-ASCII letters and other
    // percent escapes, even an incomplete one at the end, pass as written. A path is refused
    // unless it starts with exactly one slash, and also for two dots in a row even inside a name,
    // a backslash, an escaped dot, slash or backslash in either case, an ASCII or C1 control
    // character, or a byte that is not UTF-8.
    expect_cases(open_site, kValidBuild,
                 {
                     opens("root", "/", "https://kelu-velka.gg/"),
                     opens("query and fragment pass untouched", "/servers?game=rust&q=a%20b#top",
                           "https://kelu-velka.gg/servers?game=rust&q=a%20b#top"),
                     opens("200 bytes", longest, "https://kelu-velka.gg" + longest),
                     opens("Cyrillic", "/новини", "https://kelu-velka.gg/новини"),
                     opens("no-break space is no control character",
                           "/a\xC2\xA0"
                           "b",
                           "https://kelu-velka.gg/a\xC2\xA0"
                           "b"),
                     opens("other percent escapes", "/a%20b%2", "https://kelu-velka.gg/a%20b%2"),
                     refused("201 bytes", longest + "a", bad),
                     refused("empty", "", bad),
                     refused("no leading slash", "news", bad),
                     refused("another host", "//evil.example/x", bad),
                     refused("just two slashes", "//", bad),
                     refused("dot segment", "/a/../b", bad),
                     refused("two dots inside a file name", "/file..txt", bad),
                     refused("backslash", "/a\\b", bad),
                     refused("encoded dot, upper case", "/%2E%2E/x", bad),
                     refused("encoded dot, mixed case", "/%2e%2E/x", bad),
                     refused("encoded slash", "/a%2fb", bad),
                     refused("encoded slash, upper case", "/a%2Fb", bad),
                     refused("encoded backslash", "/a%5Cb", bad),
                     refused("tab", "/a\tb", bad),
                     refused("line feed", "/a\nb", bad),
                     refused("NUL", std::string("/a\0b", 4), bad),
                     refused("DEL", "/a\x7F", bad),
                     refused("C1 control U+0085", "/a\xC2\x85", bad),
                     refused("C1 control U+009F", "/a\xC2\x9F", bad),
                     refused("not UTF-8", "/a\xFF", bad),
                 });
}

TEST(OpenCheckout, OnlyProviderCheckoutPagesAndTheWebSitesOwnOriginAreOpened) {
    const auto foreign = errors::bad_url_not_payment();
    const auto unparsable = errors::bad_url_unparsable();
    // A provider host must match exactly, over https on the default port, with no user name,
    // password or trailing dot; the web base's own origin is the only other one allowed. What is
    // opened is the parsed form, so scheme and host are lower-cased, dot segments resolved and
    // :443 dropped. Text that does not parse, including a port above 65535, is unparsable rather
    // than foreign.
    expect_cases(
        open_checkout, kValidBuild,
        {
            opens("Stripe", "https://checkout.stripe.com/c/pay/cs_1#fid",
                  "https://checkout.stripe.com/c/pay/cs_1#fid"),
            opens("WayForPay", "https://secure.wayforpay.com/pay?x=1",
                  "https://secure.wayforpay.com/pay?x=1"),
            opens("CoinGate", "https://pay.coingate.com/invoice/1", "https://pay.coingate.com/invoice/1"),
            opens("CoinGate sandbox", "https://pay-sandbox.coingate.com/invoice/1",
                  "https://pay-sandbox.coingate.com/invoice/1"),
            opens("explicit default port is no port", "https://checkout.stripe.com:443/c",
                  "https://checkout.stripe.com/c"),
            opens("the normalised form is opened", "HTTPS://Checkout.STRIPE.com/a/./b/../c",
                  "https://checkout.stripe.com/a/c"),
            opens("the web site's own pages", "https://kelu-velka.gg/orders/5?paid=1",
                  "https://kelu-velka.gg/orders/5?paid=1"),
            opens("the web site with its default port", "https://kelu-velka.gg:443/x",
                  "https://kelu-velka.gg/x"),
            refused("provider on another port", "https://checkout.stripe.com:8443/c", foreign),
            refused("provider over http", "http://checkout.stripe.com/c", foreign),
            refused("trailing dot", "https://checkout.stripe.com./c", foreign),
            refused("subdomain of a provider", "https://evil.checkout.stripe.com/c", foreign),
            refused("provider name inside another host", "https://checkout.stripe.com.evil.example/c",
                    foreign),
            refused("user name", "https://user@checkout.stripe.com/c", foreign),
            refused("password only", "https://:secret@checkout.stripe.com/c", foreign),
            refused("credentials on the web site", "https://a:b@kelu-velka.gg/orders", foreign),
            refused("web site on another port", "https://kelu-velka.gg:8443/orders", foreign),
            refused("web site over http", "http://kelu-velka.gg/orders", foreign),
            refused("another site", "https://evil.example/pay", foreign),
            refused("script URL", "javascript:alert(1)", foreign),
            refused("not a URL", "checkout.stripe.com/c", unparsable),
            refused("empty", "", unparsable),
            refused("bad port", "https://checkout.stripe.com:99999/", unparsable),
        });
}

TEST(OpenCheckout, ALoopbackWebBaseKeepsItsPortAndScheme) {
    // The origin is taken from the loopback base, scheme and port included, so another port or
    // https on the same port is foreign.
    const SiteLinkConfig dev{std::nullopt, "http://127.0.0.1:47611"};
    expect_cases(
        open_checkout, dev,
        {
            opens("same origin", "http://127.0.0.1:47611/checkout/7", "http://127.0.0.1:47611/checkout/7"),
            refused("other port", "http://127.0.0.1:47612/checkout/7", errors::bad_url_not_payment()),
            refused("https on the same port", "https://127.0.0.1:47611/checkout/7",
                    errors::bad_url_not_payment()),
        });
}

TEST(OpenCheckout, OnlyTheWebBasesOwnSchemeOpensAPageOfItsOrigin) {
    const auto foreign = errors::bad_url_not_payment();
    const SiteLinkConfig dev{std::nullopt, "http://127.0.0.1:47611"};
    struct Case {
        // A reference is enough, since both configurations outlive the array.
        const SiteLinkConfig& config;
        LinkCase link;
    };
    // Only a URL in the web base's own scheme passes; blob, data, javascript, view-source, ftp,
    // wss and file URLs naming the site's host are still foreign.
    const Case cases[] = {
        {kValidBuild,
         opens("the site's own scheme", "https://kelu-velka.gg/pay/1", "https://kelu-velka.gg/pay/1")},
        {kValidBuild, refused("blob of the site", "blob:https://kelu-velka.gg/0f8c-11aa", foreign)},
        {kValidBuild, refused("blob in capitals", "BLOB:https://kelu-velka.gg/0f8c-11aa", foreign)},
        {kValidBuild, refused("blob of a provider", "blob:https://checkout.stripe.com/0f8c", foreign)},
        {kValidBuild, refused("data", "data:text/html,<a href=https://kelu-velka.gg/>pay</a>", foreign)},
        {kValidBuild, refused("data naming the site", "data:https://kelu-velka.gg/pay", foreign)},
        {kValidBuild, refused("javascript", "javascript:location='https://kelu-velka.gg/'", foreign)},
        {kValidBuild, refused("file", "file:///kelu-velka.gg/pay", foreign)},
        {kValidBuild, refused("ftp on the site's host", "ftp://kelu-velka.gg/pay", foreign)},
        {kValidBuild, refused("ws on the site's host", "wss://kelu-velka.gg/pay", foreign)},
        {kValidBuild, refused("view-source", "view-source:https://kelu-velka.gg/pay", foreign)},
        {kValidBuild, refused("about", "about:blank", foreign)},
        {dev,
         opens("loopback site", "http://127.0.0.1:47611/checkout/7", "http://127.0.0.1:47611/checkout/7")},
        {dev, refused("blob of the loopback site", "blob:http://127.0.0.1:47611/0f8c", foreign)},
        {dev, refused("ws of the loopback site", "ws://127.0.0.1:47611/checkout/7", foreign)},
    };
    // Each case runs alone through expect_cases with its own configuration.
    for (const Case& c : cases) expect_cases(open_checkout, c.config, {c.link});
}

TEST(OpenCheckout, URLsWithoutAnOriginNeverMatchAWebBaseWithoutOne) {
    // Both serialise their origin as "null", which names no origin at all.
    const SiteLinkConfig opaque{std::nullopt, "foo://localhost"};
    // Both links parse, so they are answered as foreign rather than unparsable.
    expect_cases(open_checkout, opaque,
                 {refused("script URL", "javascript:alert(1)", errors::bad_url_not_payment()),
                  refused("data URL", "data:text/html,x", errors::bad_url_not_payment())});
}

TEST(OpenCheckout, AWebBaseThatDoesNotParseIsAConfigurationErrorOnceTheLinkParses) {
    // Even a provider page, which does not need to match the base, is refused with the
    // configuration error; only an unparsable link is answered before it.
    const SiteLinkConfig broken{std::nullopt, "https://[bad"};
    expect_cases(open_checkout, broken,
                 {refused("provider page", "https://checkout.stripe.com/c", errors::config_web_base()),
                  refused("unparsable link first", "nope", errors::bad_url_unparsable())});
}

TEST(SiteLinks, AnInvalidBuildConfigurationIsAnsweredBeforeAnyOtherCheck) {
    const SiteLinkConfig invalid{errors::config("VELKA_WEB_URL must use https"), "http://kelu-velka.gg"};
    // This configuration error is the expected answer for every input, good or bad.
    const auto error = *invalid.config_error;
    expect_cases(open_site, invalid,
                 {refused("good path", "/news", error), refused("bad path", "..", error)});
    expect_cases(open_checkout, invalid,
                 {refused("provider page", "https://checkout.stripe.com/c", error),
                  refused("not a URL", "nope", error)});
}

TEST(SiteLinks, AnOpenerFailureIsAnsweredAsBrowserWithoutItsOwnText) {
    // The opener records each URL and then answers this text, which makes every open fail.
    platform::RecordingOpener failing([](const std::string&) { return std::string("xdg-open: not found"); });
    for (auto command : {open_site, open_checkout}) {
        // Each command gets an input it accepts, so the opener's failure is the only one left.
        const auto input = command == open_site ? "/news" : "https://checkout.stripe.com/c";
        const auto result = command(input, kValidBuild, failing);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), errors::browser());
    }
    // Both calls reached the opener before failing, yet neither answer carries its text.
    EXPECT_EQ(failing.opened().size(), 2u);
}

}  // namespace
}  // namespace velka::shell
