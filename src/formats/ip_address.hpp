#pragma once
// IP addresses as the URL standard reads and writes them in hosts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velka::net {

using Ipv6Address = std::array<std::uint16_t, 8>;

// The standard's IPv4 parser, with its forms such as "127.1", "0x7f.1" and "017.0.0.1".
std::optional<std::uint32_t> parse_ipv4(std::string_view input);
// The standard's IPv6 parser, for the text between the brackets.
std::optional<Ipv6Address> parse_ipv6(std::string_view input);

// Whether a domain's last label is a number, which makes the whole host an IPv4 address (or invalid).
bool ends_in_a_number(std::string_view domain);

std::string serialize_ipv4(std::uint32_t address);
// Lower-case hex pieces with the first longest run of two or more zero pieces written as "::".
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace velka::net
