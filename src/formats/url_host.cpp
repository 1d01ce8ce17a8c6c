/*
 * Turns the host part of a URL into a Host. Bracketed text is parsed as IPv6. Hosts of non-special
 * schemes are only checked and percent-encoded. Any other host is percent-decoded, limited to
 * ASCII, lower-cased and checked for forbidden characters, and then becomes either an IPv4 address
 * or a domain. The helpers in the anonymous namespace do the character tests and the domain
 * mapping; parse_host is the entry point and reports each refusal as a short English message.
 */
#include "formats/url_host.hpp"

#include "core/ascii_case.hpp"
#include "formats/ip_address.hpp"
#include "formats/percent_encoding.hpp"

#include <algorithm>

namespace velka::net {
namespace {

// NUL, tab, LF, CR, space and # / : < > ? @ [ \ ] ^ |
constexpr std::string_view kForbiddenHostCodePoints{"\0\t\n\r #/:<>?@[\\]^|", 17};

bool is_forbidden_host_code_point(char c) {
    return kForbiddenHostCodePoints.find(c) != std::string_view::npos;
}

bool is_forbidden_domain_code_point(char c) {
    const auto b = static_cast<unsigned char>(c);
    return is_forbidden_host_code_point(c) || b <= 0x1F || c == '%' || b == 0x7F;
}

Result<Host, std::string> parse_opaque_host(std::string_view input) {
    if (std::any_of(input.begin(), input.end(), is_forbidden_host_code_point)) {
        return fail(std::string("invalid host character"));
    }
    // Empty input is valid for an opaque host and gives kEmpty, unlike a special URL's domain.
    if (input.empty()) return Host{HostKind::kEmpty, ""};
    return Host{HostKind::kOpaque, percent_encode(input, PercentEncodeSet::kC0Control)};
}

bool has_punycode_label(std::string_view domain) {
    // Tests the first label and each label after a dot, so "a.xn--b" is caught while "axn--b" is
    // not.
    for (std::size_t start = 0;;) {
        if (domain.substr(start).starts_with("xn--")) return true;
        const auto dot = domain.find('.', start);
        if (dot == std::string_view::npos) return false;
        start = dot + 1;
    }
}

// Domain to ASCII for the names this code supports: ASCII only, lower-cased.
Result<std::string, std::string> domain_to_ascii(std::string domain) {
    if (std::any_of(domain.begin(), domain.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        return fail(std::string("non-ASCII host names are not supported"));
    }
    domain = ascii::to_lower(domain);
    if (has_punycode_label(domain))
        return fail(std::string("internationalised host names are not supported"));
    if (domain.empty()) return fail(std::string("empty host"));
    return domain;
}

}  // namespace

Result<Host, std::string> parse_host(std::string_view input, bool is_opaque) {
    if (input.starts_with('[')) {
        // The brackets are stripped for the IPv6 parser and put back around the serialised
        // address.
        if (!input.ends_with(']') || input.size() < 2) return fail(std::string("unclosed IPv6 address"));
        const auto address = parse_ipv6(input.substr(1, input.size() - 2));
        if (!address) return fail(std::string("invalid IPv6 address"));
        return Host{HostKind::kIpv6, "[" + serialize_ipv6(*address) + "]"};
    }
    if (is_opaque) return parse_opaque_host(input);

    // Decoding comes first, so "%41" is read as "A" (then lower-cased), and an encoded non-ASCII
    // byte is refused just like a raw one.
    auto ascii = domain_to_ascii(percent_decode(input));
    if (!ascii) return fail(std::move(ascii).error());
    auto domain = std::move(ascii).value();
    if (std::any_of(domain.begin(), domain.end(), is_forbidden_domain_code_point)) {
        return fail(std::string("invalid host character"));
    }
    if (ends_in_a_number(domain)) {
        const auto address = parse_ipv4(domain);
        if (!address) return fail(std::string("invalid IPv4 address"));
        return Host{HostKind::kIpv4, serialize_ipv4(*address)};
    }
    return Host{HostKind::kDomain, std::move(domain)};
}

}  // namespace velka::net
