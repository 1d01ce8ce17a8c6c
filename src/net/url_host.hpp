#pragma once
// The host of a URL: the URL standard's host parser (domains, IPv4 with its number forms, IPv6, opaque
// hosts of non-special schemes) and the host serialiser.

#include "core/result.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velka::net {

enum class HostKind { kDomain, kIpv4, kIpv6, kOpaque, kEmpty };

struct Host {
    HostKind kind = HostKind::kEmpty;
    std::string serialized;  // IPv6 in brackets; lower-case for domains

    friend bool operator==(const Host&, const Host&) = default;
};

using Ipv6Address = std::array<std::uint16_t, 8>;

// `is_opaque` is true for the hosts of non-special schemes, which are only percent-encoded, never mapped.
// A domain that is not ASCII once percent-decoded is refused: mapping it would need the IDNA tables,
// which this code does not carry. For the same reason a "xn--" (Punycode) label is refused too.
Result<Host, std::string> parse_host(std::string_view input, bool is_opaque);

// The standard's IPv4 parser, with its forms such as "127.1", "0x7f.1" and "017.0.0.1".
std::optional<std::uint32_t> parse_ipv4(std::string_view input);
// The standard's IPv6 parser, for the text between the brackets.
std::optional<Ipv6Address> parse_ipv6(std::string_view input);

std::string serialize_ipv4(std::uint32_t address);
// Lower-case hex pieces with the first longest run of two or more zero pieces written as "::".
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace velka::net
