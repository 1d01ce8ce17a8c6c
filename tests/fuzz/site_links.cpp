// open_site and open_checkout: whatever the page passes, the browser is only ever sent to the web site's
// own origin or, for a payment, to a provider's checkout host over https. The target reads the host of
// what was opened itself, from the URL's serialisation, and holds it against a list and web bases of its
// own, so that a link rule that lets a foreign host through is caught. The first input byte picks the
// command and the web base; the rest is the argument.
#include "shell/site_links.hpp"
#include "formats/url.hpp"
#include "fuzz_check.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using velka::fuzz::require;
namespace shell = velka::shell;

namespace {

constexpr std::array<std::string_view, 4> kProviderHosts = {
    "checkout.stripe.com",
    "secure.wayforpay.com",
    "pay.coingate.com",
    "pay-sandbox.coingate.com",
};

// Where a page of the web site is: its scheme, host and port as a serialisation writes them (no port:
// the scheme's default).
struct Origin {
    std::string_view scheme;
    std::string_view host;
    std::string_view port;

    friend bool operator==(const Origin&, const Origin&) = default;
};

struct WebBase {
    std::string_view text;
    Origin origin;
};

// Web bases a build may have: the public origin, and loopback ones of the dev builds.
constexpr std::array<WebBase, 5> kWebBases = {{
    {"https://kelu-velka.gg", {"https", "kelu-velka.gg", ""}},
    {"http://127.0.0.1:47611", {"http", "127.0.0.1", "47611"}},
    {"https://kelu-velka.gg:8443", {"https", "kelu-velka.gg", "8443"}},
    {"http://[::1]:8080", {"http", "[::1]", "8080"}},
    {"http://localhost", {"http", "localhost", ""}},
}};

struct Authority {
    Origin origin;
    bool has_user_info = false;
};

// The scheme, host and port of a URL's serialisation with an authority ("scheme://..."): the authority
// ends at the first "/", "?" or "#", and any "@" in it ends the user name and password, which the
// serialisation percent-encodes.
std::optional<Authority> authority_of(std::string_view href) {
    const auto scheme_end = href.find("://");
    if (scheme_end == std::string_view::npos) return std::nullopt;
    Authority result;
    result.origin.scheme = href.substr(0, scheme_end);
    std::string_view authority = href.substr(scheme_end + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        result.has_user_info = true;
        authority.remove_prefix(at + 1);
    }
    // An IPv6 address is in brackets and has colons of its own.
    const auto host_end = authority.starts_with('[') ? authority.find(']') + 1 : authority.find(':');
    result.origin.host = authority.substr(0, host_end);
    if (host_end < authority.size()) result.origin.port = authority.substr(host_end + 1);
    return result;
}

bool is_provider_page(const Authority& page) {
    return page.origin.scheme == "https" && page.origin.port.empty() &&
           std::find(kProviderHosts.begin(), kProviderHosts.end(), page.origin.host) != kProviderHosts.end();
}

// What a browser makes of an opened text: its WHATWG reading, serialised.
std::optional<std::string> as_browser_reads(const std::string& opened) {
    const auto url = velka::net::parse_url(opened);
    if (!url) return std::nullopt;
    return url->href();
}

class RecordingOpener final : public velka::platform::Opener {
  public:
    velka::Result<velka::Ok, std::string> open(const std::string& uri) override {
        opened.push_back(uri);
        return velka::Ok{};
    }
    std::vector<std::string> opened;
};

void check_site(std::string_view path, const WebBase& base) {
    RecordingOpener opener;
    const auto result = shell::open_site(path, {std::nullopt, base.text}, opener);
    require(opener.opened.size() == (result.ok() ? 1u : 0u), "a site page is opened once, or nothing is");
    if (!result) return;
    const auto href = as_browser_reads(opener.opened.front());
    require(href.has_value(), "an opened site page is a URL");
    const auto page = authority_of(*href);
    require(page.has_value(), "an opened site page has a host");
    require(!page->has_user_info, "an opened site page has no user name or password");
    require(page->origin == base.origin, "an opened site page is on the web site's own origin");
}

void check_checkout(std::string_view text, const WebBase& base) {
    RecordingOpener opener;
    const auto result = shell::open_checkout(text, {std::nullopt, base.text}, opener);
    require(opener.opened.size() == (result.ok() ? 1u : 0u), "a payment page is opened once, or nothing is");

    const auto url = velka::net::parse_url(text);
    const auto given = url ? authority_of(url->href()) : std::nullopt;
    const bool allowed =
        given && !given->has_user_info && (is_provider_page(*given) || given->origin == base.origin);
    if (allowed) {
        require(result.ok(), "a provider's checkout page or a page of the web site is opened");
        require(opener.opened.front() == url->href(), "the link is opened in its normalised form");
    }
    if (!result) return;
    const auto href = as_browser_reads(opener.opened.front());
    require(href.has_value(), "an opened payment page is a URL");
    const auto page = authority_of(*href);
    require(page.has_value(), "an opened payment page has a host");
    require(!page->has_user_info, "an opened payment page has no user name or password");
    require(is_provider_page(*page) || page->origin == base.origin,
            "an opened payment page is a provider's checkout page or on the web site's own origin");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = velka::fuzz::as_text(data, size);
    const std::uint8_t choice = velka::fuzz::take_byte(text);
    const WebBase& base = kWebBases[(choice >> 1) % kWebBases.size()];
    if (choice & 1) {
        check_checkout(text, base);
    } else {
        check_site(text, base);
    }
    return 0;
}
