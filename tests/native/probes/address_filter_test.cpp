/*
 * Table tests for is_public_ip: each literal is parsed with asio::ip::make_address and must be
 * classed public or not as its case says. The IPv4 table probes non-public blocks at both ends and
 * the public addresses just outside them. The IPv6 table covers addresses that carry an IPv4
 * address inside them and the special IPv6 blocks.
 */
#include "games/address_filter.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka::games {
namespace {

TEST(IsPublicIp, Ipv4Ranges) {
    struct AddressCase {
        std::string address;
        bool is_public;
    };
    const AddressCase cases[] = {
        {"8.8.8.8", true},          {"1.1.1.1", true},         {"0.0.0.0", false},
        {"0.255.255.255", false},   {"1.0.0.0", true},         {"9.255.255.255", true},
        {"10.0.0.0", false},        {"10.255.255.255", false}, {"11.0.0.0", true},
        {"100.63.255.255", true},   {"100.64.0.0", false},     {"100.127.255.255", false},
        {"100.128.0.0", true},      {"126.255.255.255", true}, {"127.0.0.1", false},
        {"127.255.255.255", false}, {"128.0.0.0", true},       {"169.253.255.255", true},
        {"169.254.0.1", false},     {"169.255.0.0", true},     {"172.15.255.255", true},
        {"172.16.0.0", false},      {"172.31.255.255", false}, {"172.32.0.0", true},
        {"192.0.0.0", false},       {"192.0.0.9", false},      {"192.0.0.255", false},
        {"192.0.1.0", true},        {"192.0.2.1", false},      {"192.0.3.0", true},
        {"192.88.99.1", true},      {"192.167.255.255", true}, {"192.168.1.1", false},
        {"192.169.0.0", true},      {"198.17.255.255", true},  {"198.18.0.0", false},
        {"198.19.255.255", false},  {"198.20.0.0", true},      {"198.51.100.7", false},
        {"198.51.101.0", true},     {"203.0.112.255", true},   {"203.0.113.7", false},
        {"203.0.114.0", true},      {"223.255.255.255", true}, {"224.0.0.1", false},
        {"239.255.255.255", false}, {"240.0.0.0", false},      {"255.255.255.255", false},
    };
    for (const AddressCase& c : cases) {
        EXPECT_EQ(is_public_ip(asio::ip::make_address(c.address)), c.is_public) << c.address;
    }
}

TEST(IsPublicIp, Ipv6RulesInOrder) {
    struct AddressCase {
        std::string address;
        bool is_public;
    };
    const AddressCase cases[] = {
        {"::ffff:8.8.8.8", true},
        {"::ffff:10.0.0.1", false},
        {"::ffff:127.0.0.1", false},
        {"64:ff9b::8.8.8.8", true},
        {"64:ff9b::a00:1", false},
        {"64:ff9b:1::1", false},
        {"64:ff9b:ffff::1", false},
        {"64:ff9a::1", true},
        {"::", false},
        {"::1", false},
        {"::2", false},
        {"::8.8.8.8", true},
        {"::10.0.0.1", false},
        {"2002:808:808::1", true},
        {"2002:a00:1::1", false},
        {"2002::1", false},
        {"2003::1", true},
        {"ff02::1", false},
        {"ff00::", false},
        {"fe7f::1", true},
        {"fe80::1", false},
        {"febf::1", false},
        {"fec0::1", false},
        {"feff::1", false},
        {"fbff::1", true},
        {"fc00::1", false},
        {"fdff::1", false},
        {"2001:db8::1", false},
        {"2001:db8:ffff::1", false},
        {"2001:db9::1", true},
        {"2001::1", true},
        {"2606:4700:4700::1111", true},
        {"::ffff:0:8.8.8.8", true},
    };
    for (const AddressCase& c : cases) {
        // One loop covers every case, so the message names the literal that failed.
        EXPECT_EQ(is_public_ip(asio::ip::make_address(c.address)), c.is_public) << c.address;
    }
}

}  // namespace
}  // namespace velka::games
