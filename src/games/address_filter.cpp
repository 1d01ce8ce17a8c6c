/*
 * Decides whether an address is public unicast by testing it against special-purpose ranges. An
 * IPv4 address is compared as a 32-bit integer with a table of network prefixes. An IPv6 address
 * that embeds an IPv4 address is given that address's verdict. Any other IPv6 address is tested
 * against byte prefixes for its own reserved ranges.
 */
#include "games/address_filter.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velka::games {

namespace {

// network is a host-order value from ipv4 whose bits past prefix_length are zero, which the masked
// comparison relies on.
struct Ipv4Range {
    std::uint32_t network;
    int prefix_length;
};

// Packs four octets in host order, e.g. ipv4(192, 168, 0, 0) is 0xC0A80000.
constexpr std::uint32_t ipv4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return (a << 24) | (b << 16) | (c << 8) | d;
}

constexpr Ipv4Range kNonPublicIpv4[] = {
    {ipv4(0, 0, 0, 0), 8},        // this network
    {ipv4(10, 0, 0, 0), 8},       // private
    {ipv4(100, 64, 0, 0), 10},    // shared address space
    {ipv4(127, 0, 0, 0), 8},      // loopback
    {ipv4(169, 254, 0, 0), 16},   // link-local
    {ipv4(172, 16, 0, 0), 12},    // private
    {ipv4(192, 0, 0, 0), 24},     // IETF protocol assignments
    {ipv4(192, 0, 2, 0), 24},     // documentation
    {ipv4(192, 168, 0, 0), 16},   // private
    {ipv4(198, 18, 0, 0), 15},    // benchmarking
    {ipv4(198, 51, 100, 0), 24},  // documentation
    {ipv4(203, 0, 113, 0), 24},   // documentation
    {ipv4(224, 0, 0, 0), 4},      // multicast
    {ipv4(240, 0, 0, 0), 4},      // reserved, broadcast included
};

bool is_public_ipv4(std::uint32_t address) {
    return std::none_of(std::begin(kNonPublicIpv4), std::end(kNonPublicIpv4),
                        [address](const Ipv4Range& range) {
                            const std::uint32_t mask = ~std::uint32_t{0} << (32 - range.prefix_length);
                            return (address & mask) == range.network;
                        });
}

using Ipv6Bytes = asio::ip::address_v6::bytes_type;

// Reads four consecutive bytes as one IPv4 address, the first byte most significant.
std::uint32_t ipv4_at(const Ipv6Bytes& bytes, std::size_t first) {
    return ipv4(bytes[first], bytes[first + 1], bytes[first + 2], bytes[first + 3]);
}

bool starts_with(const Ipv6Bytes& bytes, std::initializer_list<std::uint8_t> prefix) {
    // Only the prefix's own length is compared, and no prefix here is longer than the 16 bytes.
    return std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool is_public_ipv6(const Ipv6Bytes& bytes) {
    // IPv4-mapped ::ffff:0:0/96 and NAT64 64:ff9b::/96 carry an IPv4 address in their last four bytes.
    if (starts_with(bytes, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}) ||
        starts_with(bytes, {0, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0})) {
        return is_public_ipv4(ipv4_at(bytes, 12));
    }
    if (starts_with(bytes, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) {
        const std::uint32_t tail = ipv4_at(bytes, 12);
        if (tail == 0 || tail == 1) return false;  // :: and ::1
        return is_public_ipv4(tail);               // IPv4-compatible
    }
    if (starts_with(bytes, {0x20, 0x02})) return is_public_ipv4(ipv4_at(bytes, 2));  // 6to4 2002::/16

    const bool multicast = bytes[0] == 0xFF;                                        // ff00::/8
    // The well-known /96 was handled above with its embedded verdict; every other address under
    // 64:ff9b::/32 is refused.
    const bool other_nat64 = starts_with(bytes, {0, 0x64, 0xFF, 0x9B});             // 64:ff9b::/32
    const bool unique_local = (bytes[0] & 0xFE) == 0xFC;                            // fc00::/7
    // A set top bit in the second byte covers fe80::/10 link-local and fec0::/10 site-local alike.
    const bool link_or_site_local = bytes[0] == 0xFE && (bytes[1] & 0x80) == 0x80;  // fe80::/9
    const bool documentation = starts_with(bytes, {0x20, 0x01, 0x0D, 0xB8});        // 2001:db8::/32
    return !(multicast || other_nat64 || unique_local || link_or_site_local || documentation);
}

}  // namespace

bool is_public_ip(const asio::ip::address& address) {
    // to_uint yields the host-order value that the table is built in.
    if (address.is_v4()) return is_public_ipv4(address.to_v4().to_uint());
    return is_public_ipv6(address.to_v6().to_bytes());
}

}  // namespace velka::games
