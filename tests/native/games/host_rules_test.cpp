/*
 * Table-driven checks of is_valid_host and is_server_id, where each case pairs an input with its
 * expected verdict and a failing EXPECT_EQ prints the input that broke it. The host cases cover
 * IPv6 text forms and dotted host names, whose labels and overall length are bounded.
 */
#include "formats/host_rules.hpp"
#include "games/server_id.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka::games {
namespace {

// Joins count labels of length 'a' bytes with dots, so the result is count*length + count-1 bytes
// long and labels(0, n) is empty. Example: labels(3, 63) is 3*63+2 = 191 bytes, and appending a
// dot and 61 more bytes gives 253.
std::string labels(std::size_t count, std::size_t length) {
    std::string host;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) host.push_back('.');
        host.append(length, 'a');
    }
    return host;
}

TEST(IsValidHost, Ipv6TextsAndHostNames) {
    struct HostCase {
        std::string host;
        bool valid;
    };
    const HostCase cases[] = {
        // IPv6 in the standard text forms.
        {"::1", true},
        {"::", true},
        {"2001:db8::5", true},
        {"2001:DB8:0:0:8:800:200C:417A", true},
        {"1:2:3:4:5:6:7::", true},
        {"::2:3:4:5:6:7:8", true},
        {"::ffff:192.0.2.128", true},
        {"1:2:3:4:5:6:192.0.2.128", true},
        {"64:ff9b::8.8.8.8", true},
        {"[::1]", false},
        {"fe80::1%eth0", false},
        {"1:2:3:4:5:6:7:8:9", false},
        {"1:2:3:4:5:6:7", false},
        {"1:2:3:4:5:6:7:8::", false},
        {"1::2::3", false},
        {":::1", false},
        {":1::", false},
        {"1::2:", false},
        {"12345::", false},
        {"g::1", false},
        {"::1.2.3.4.5", false},
        {"::256.1.1.1", false},
        {"::01.1.1.1", false},
        {"1.2.3.4::", false},
        {"::1.2.3.4:5", false},
        {"1:2:3:4:5:6:7:1.2.3.4", false},
        // Host names; a dotted IPv4 address is one too, whatever its octets.
        {"203.0.113.7", true},
        {"999.1.1.1", true},
        {"localhost", true},
        {"Play.Example.COM", true},
        {"xn--80ak6aa92e.com", true},
        {"a-b.c", true},
        {"under_score.example", false},
        {"приклад.com", false},
        {"example.com.", false},
        {".example.com", false},
        {"a..b", false},
        {"-a.b", false},
        {"a-.b", false},
        {"a.-b", false},
        {"a b", false},
        {"host:27015", false},
        {"", false},
        {labels(1, 63), true},
        {labels(1, 64), false},
        {labels(3, 63) + "." + std::string(61, 'b'), true},   // 253 bytes
        {labels(3, 63) + "." + std::string(62, 'b'), false},  // 254 bytes
    };
    for (const HostCase& c : cases) {
        EXPECT_EQ(is_valid_host(c.host), c.valid) << c.host;
    }
}

TEST(IsServerId, ThirtySixHexDigitsOrDashes) {
    struct IdCase {
        std::string id;
        bool valid;
    };
    // Any mix of hex digits and dashes is accepted, so all-dash and all-'a' strings pass. Length
    // is counted in bytes: the case ending in a two-byte letter is 35 characters but 36 bytes, so
    // it fails on its content, not its length.
    const IdCase cases[] = {
        {"5f0c6c1e-8d7a-4a51-9a53-0f2f0d6c9b11", true},
        {"5F0C6C1E-8D7A-4A51-9A53-0F2F0D6C9B11", true},
        {std::string(36, '-'), true},
        {std::string(36, 'a'), true},
        {"5f0c6c1e-8d7a-4a51-9a53-0f2f0d6c9b1", false},
        {"5f0c6c1e-8d7a-4a51-9a53-0f2f0d6c9b111", false},
        {"5f0c6c1e-8d7a-4a51-9a53-0f2f0d6c9bg1", false},
        {"5f0c6c1e-8d7a-4a51-9a53-0f2f0d6c9b/1", false},
        {"5f0c6c1e-8d7a-4a51-9a53-0f2f0d6c9\xC3\xA9", false},  // 36 bytes, one non-ASCII letter
        {"", false},
    };
    for (const IdCase& c : cases) {
        EXPECT_EQ(is_server_id(c.id), c.valid) << c.id;
    }
}

}  // namespace
}  // namespace velka::games
