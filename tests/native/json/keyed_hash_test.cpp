#include "formats/keyed_hash.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velka::net {
namespace {

// libstdc++'s string hash (64-bit MurmurHash2 with a fixed seed) is invertible block by block: after any
// prefix, the last 8-byte block can be solved so that the hash's state, and so the hash, comes out as
// wanted. That is how a sender would make keys that all share one slot.
constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995ULL;
constexpr std::uint64_t kSeed = 0xc70f6907ULL;

constexpr std::uint64_t inverse(std::uint64_t odd) {
    std::uint64_t result = odd;
    for (int i = 0; i < 6; ++i) result *= 2 - odd * result;
    return result;
}
constexpr std::uint64_t kMulInverse = inverse(kMul);
static_assert(kMul * kMulInverse == 1);

constexpr std::uint64_t shift_mix(std::uint64_t v) {
    return v ^ (v >> 47);
}

// Keys of 64 bytes, each with its own prefix, whose std::hash is one value.
std::vector<std::string> keys_with_one_std_hash(int count) {
    constexpr std::size_t kLength = 64;
    constexpr std::uint64_t kWantedState = 0x0123456789abcdefULL;
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        std::string key = "colliding key " + std::to_string(i);
        key.resize(kLength - 8, '.');
        std::uint64_t state = kSeed ^ (kLength * kMul);
        for (std::size_t at = 0; at < key.size(); at += 8) {
            std::uint64_t block = 0;
            std::memcpy(&block, key.data() + at, 8);
            state = (state ^ (shift_mix(block * kMul) * kMul)) * kMul;
        }
        const std::uint64_t data = state ^ (kWantedState * kMulInverse);
        const std::uint64_t last = shift_mix(data * kMulInverse) * kMulInverse;
        key.append(reinterpret_cast<const char*>(&last), 8);
        keys.push_back(std::move(key));
    }
    return keys;
}

TEST(KeyedHash, SpreadsKeysThatShareOneStandardHash) {
    const auto keys = keys_with_one_std_hash(256);
    std::set<std::size_t> standard;
    std::set<std::size_t> slots;
    for (const std::string& key : keys) {
        standard.insert(std::hash<std::string_view>{}(key));
        EXPECT_EQ(KeyedHash{}(key), KeyedHash{}(key));
        // A table of 4,096 slots takes its slot from the low bits.
        slots.insert(KeyedHash{}(key)&4095);
    }
    ASSERT_EQ(standard.size(), 1u) << "the keys no longer collide in std::hash: the fixture is stale";
    // 256 random slots of 4,096 are about 248 distinct ones; a hash the keys could aim at gives 1.
    EXPECT_GE(slots.size(), 200u);
}

}  // namespace
}  // namespace velka::net
