#include "shell/site_links.hpp"

#include "core/ascii_case.hpp"
#include "core/utf8.hpp"
#include "formats/url.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace velka::shell {

namespace {

constexpr std::size_t kMaxSitePathBytes = 200;

constexpr std::array<std::string_view, 4> kCheckoutHosts = {
    "checkout.stripe.com",
    "secure.wayforpay.com",
    "pay.coingate.com",
    "pay-sandbox.coingate.com",
};

// C0 controls, DEL and the C1 controls (U+0080-U+009F, written C2 80 to C2 9F). Text that is not UTF-8
// counts as containing one: it cannot be decoded, so it cannot be shown to be clean.
bool has_control_character(std::string_view text) {
    if (!utf8::is_valid(text)) return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<std::uint8_t>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

Result<Ok, CommandError> open_with(platform::Opener& opener, const std::string& url) {
    // The opener's own failure text is not for the user.
    if (!opener.open(url)) return fail(errors::browser());
    return Ok{};
}

bool is_provider_page(const net::Url& url) {
    return url.scheme() == "https" && !url.port() && url.has_host() && is_checkout_host(url.hostname());
}

// A page of the web site itself: the same origin, and the site's own scheme. A blob: URL carries the
// origin of the address inside it, so "blob:<web base>/..." would pass on its origin alone, yet the system
// opener would hand it to whatever program claims blob:. Opaque origins all serialise as "null" but are
// never the same origin as anything.
bool is_web_site_page(const net::Url& web_base, const net::Url& url) {
    const auto origin = web_base.origin();
    return origin != "null" && url.scheme() == web_base.scheme() && origin == url.origin();
}

}  // namespace

bool is_allowed_site_path(std::string_view path) {
    if (path.empty() || path.front() != '/') return false;
    if (path.starts_with("//")) return false;
    if (path.find("..") != std::string_view::npos) return false;
    if (path.find('\\') != std::string_view::npos) return false;
    const auto lowered = ascii::to_lower(path);
    for (std::string_view encoded : {"%2e", "%2f", "%5c"}) {
        if (lowered.find(encoded) != std::string::npos) return false;
    }
    if (path.size() > kMaxSitePathBytes) return false;
    return !has_control_character(path);
}

bool is_checkout_host(std::string_view host) {
    return std::find(kCheckoutHosts.begin(), kCheckoutHosts.end(), host) != kCheckoutHosts.end();
}

Result<Ok, CommandError> open_site(std::string_view path, const SiteLinkConfig& config,
                                   platform::Opener& opener) {
    if (config.config_error) return fail(*config.config_error);
    if (!is_allowed_site_path(path)) return fail(errors::bad_path_site());
    // Plain concatenation: the path rules above are the whole check, nothing is re-encoded.
    std::string url(config.web_base);
    url += path;
    return open_with(opener, url);
}

Result<Ok, CommandError> open_checkout(std::string_view url_text, const SiteLinkConfig& config,
                                       platform::Opener& opener) {
    if (config.config_error) return fail(*config.config_error);
    const auto url = net::parse_url(url_text);
    if (!url) return fail(errors::bad_url_unparsable());
    const auto web_base = net::parse_url(config.web_base);
    if (!web_base) return fail(errors::config_web_base());
    if (!url->username().empty() || !url->password().empty()) return fail(errors::bad_url_not_payment());
    if (!is_provider_page(*url) && !is_web_site_page(*web_base, *url)) {
        return fail(errors::bad_url_not_payment());
    }
    // The parser's normalised form, never the raw argument.
    return open_with(opener, url->href());
}

}  // namespace velka::shell
