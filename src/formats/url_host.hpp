#pragma once
// The host of a URL: the URL standard's host parser (domains, IPv4 with its number forms, IPv6, opaque
// hosts of non-special schemes) and the host serialiser.

#include "core/result.hpp"

#include <string>
#include <string_view>

namespace velka::net {

enum class HostKind { kDomain, kIpv4, kIpv6, kOpaque, kEmpty };

struct Host {
    HostKind kind = HostKind::kEmpty;
    std::string serialized;  // IPv6 in brackets; lower-case for domains

    friend bool operator==(const Host&, const Host&) = default;
};

// `is_opaque` is true for the hosts of non-special schemes, which are only percent-encoded, never mapped.
// A domain that is not ASCII once percent-decoded is refused: mapping it would need the IDNA tables,
// which this code does not carry. For the same reason a "xn--" (Punycode) label is refused too.
Result<Host, std::string> parse_host(std::string_view input, bool is_opaque);

}  // namespace velka::net
