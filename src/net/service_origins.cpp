/*
 * Validates the two compiled-in service bases and derives the slash-trimmed texts used to build
 * URLs. check_base accepts a base only as a bare origin: it needs a host and may have no
 * credentials, query, fragment or path. The host must be a loopback host on any scheme, or else
 * use https on the host public_host() names, after reserved and literal-address hosts are ruled
 * out. check_service_origins applies this to the API base and then the web base, service_origins
 * caches the outcome, and config_error wraps a failure as a config CommandError.
 */
#include "net/service_origins.hpp"

#include "core/ascii_case.hpp"
#include "formats/ip_address.hpp"
#include "formats/url.hpp"

#include <algorithm>
#include <array>

namespace velka::net {
namespace {

// Names reserved for documentation and private use (RFC 2606, RFC 6761 and common private suffixes).
constexpr std::array<std::string_view, 6> kReservedSuffixes = {".invalid", ".example",  ".test",
                                                               ".local",   ".internal", ".localhost"};
constexpr std::array<std::string_view, 3> kExampleDomains = {"example.com", "example.org", "example.net"};

// Removes every '[' and ']' at either end, not just one pair, so '[::1]' compares as '::1'.
std::string_view strip_brackets(std::string_view host) {
    while (!host.empty() && (host.front() == '[' || host.front() == ']')) host.remove_prefix(1);
    while (!host.empty() && (host.back() == '[' || host.back() == ']')) host.remove_suffix(1);
    return host;
}

std::string_view strip_trailing_dots(std::string_view host) {
    while (host.ends_with('.')) host.remove_suffix(1);
    return host;
}

bool is_loopback(std::string_view host) {
    // Compared without regard to case, and any subdomain of localhost, such as api.localhost,
    // counts as loopback.
    const auto h = ascii::to_lower(strip_brackets(host));
    return h == "::1" || h == "localhost" || h == "127.0.0.1" || h.ends_with(".localhost");
}

// Hosts that can never be the platform's public name: reserved, private or literal addresses.
bool is_non_public_host(std::string_view host) {
    // Brackets are removed before trailing dots, and an empty result, as from '[]' or '.', counts
    // as non-public.
    const auto h = ascii::to_lower(strip_trailing_dots(strip_brackets(host)));
    if (h.empty() || h == "localhost") return true;
    for (auto suffix : kReservedSuffixes) {
        if (h.ends_with(suffix)) return true;
    }
    for (auto domain : kExampleDomains) {
        // Matches the domain itself or any subdomain, such as api.example.com, but not a name like
        // myexample.com.
        if (h == domain || h.ends_with("." + std::string(domain))) return true;
    }
    // Any host that the IPv4 or IPv6 parser accepts is a literal address, whatever its range.
    return parse_ipv4(h).has_value() || parse_ipv6(h).has_value();
}

std::optional<std::string> check_base(std::string_view text, std::string_view name) {
    const auto failure = [&](std::string_view what) { return std::string(name) + std::string(what); };
    const auto parsed = parse_url(text);
    if (!parsed) return failure(": " + parsed.error());
    const auto& url = *parsed;
    // An empty host (as in "file:///") is no host to talk to.
    if (url.hostname().empty()) return failure(" must include a host");
    const auto host = url.hostname();
    const bool loopback = is_loopback(host);
    if (!url.username().empty() || !url.password().empty() || url.query() || url.fragment()) {
        return failure(" must not contain credentials, query parameters or fragments");
    }
    if (const auto path = url.path(); !path.empty() && path != "/")
        return failure(" must be an origin without a path");
    if (url.scheme() != "https") {
        if (loopback) return std::nullopt;
        return failure(" must use https");
    }
    if (loopback) return std::nullopt;
    if (is_non_public_host(host)) return failure(" must use a public DNS host");
    // Uses the same bracket and trailing-dot stripping and ignores case, so 'HOST.' matches a
    // public host 'host'.
    if (!ascii::equals_ignoring_case(strip_trailing_dots(strip_brackets(host)), public_host())) {
        return failure(" must use the KELU Velka public origin");
    }
    return std::nullopt;
}

}  // namespace

std::string_view strip_one_trailing_slash(std::string_view base_text) {
    if (base_text.ends_with('/')) base_text.remove_suffix(1);
    return base_text;
}

std::string_view api_base() {
    return strip_one_trailing_slash(api_base_text());
}
std::string_view web_base() {
    return strip_one_trailing_slash(web_base_text());
}

std::optional<std::string> check_service_origins(std::string_view api_base_text,
                                                 std::string_view web_base_text) {
    // The API base is checked first and only the first failure is reported, e.g. 'VELKA_API_URL
    // must use https'.
    if (auto failure = check_base(api_base_text, "VELKA_API_URL")) return failure;
    return check_base(web_base_text, "VELKA_WEB_URL");
}

const std::optional<std::string>& service_origins() {
    // A function-local static: initialised once, and concurrent first callers wait for that one run.
    static const std::optional<std::string> origins = check_service_origins(api_base_text(), web_base_text());
    return origins;
}

std::optional<CommandError> config_error() {
    if (const auto& failure = service_origins()) return errors::config(*failure);
    return std::nullopt;
}

}  // namespace velka::net
