// The endpoint cache's two rules: freshness by whole seconds, and emptying a full table.

#include "games/endpoint_cache.hpp"
#include "games/latency_measurement.hpp"

#include <gtest/gtest.h>

namespace velka::games {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A fixed time point one hour past the steady clock's epoch, so the tests never depend on the real
// clock.
const auto t0 = std::chrono::steady_clock::time_point(std::chrono::hours(1));
const PingEndpoint kEndpoint{"203.0.113.7", 27015, PingProtocol::a2s};

// The boundary is whole seconds: 299 s 999 ms still counts as 299 and answers, 300 s does not. A
// stored nullopt is a fresh answer of "no endpoint" (an engaged result whose endpoint is null),
// unlike an unknown id, which gives no result at all.
TEST(EndpointCache, AnEntryAnswersUntilItIsThreeHundredWholeSecondsOld) {
    EndpointCache cache;
    cache.store("a", kEndpoint, t0);
    cache.store("none", std::nullopt, t0);
    EXPECT_EQ(cache.fresh("a", t0)->endpoint, kEndpoint);
    EXPECT_EQ(cache.fresh("a", t0 + seconds(299) + milliseconds(999))->endpoint, kEndpoint);
    EXPECT_EQ(cache.fresh("a", t0 + seconds(300)), std::nullopt);
    ASSERT_TRUE(cache.fresh("none", t0 + seconds(299)));
    EXPECT_EQ(cache.fresh("none", t0 + seconds(299))->endpoint, std::nullopt);
    EXPECT_EQ(cache.fresh("A", t0), std::nullopt);  // ids are compared byte for byte

    // A stale entry stays until a store replaces it, with the new time.
    cache.store("a", std::nullopt, t0 + seconds(400));
    // 699 s is 299 whole seconds after the new store at 400 s, so the entry answers again, now
    // with no endpoint. The size stays 2 because "a" was replaced, not added.
    EXPECT_EQ(cache.fresh("a", t0 + seconds(699))->endpoint, std::nullopt);
    EXPECT_EQ(cache.size(), 2u);
}

// The check comes before the insert and counts replacements too: storing s0 into 501 entries
// leaves only s0, and storing s501 into 501 entries leaves only s501.
TEST(EndpointCache, AStoreThatFindsFiveHundredAndOneEntriesEmptiesTheTableFirst) {
    EndpointCache cache;
    for (int i = 0; i < 501; ++i) cache.store("s" + std::to_string(i), kEndpoint, t0);
    EXPECT_EQ(cache.size(), 501u);
    cache.store("s0", kEndpoint, t0);  // a replacement finds 501 too
    EXPECT_EQ(cache.size(), 1u);
    // Refills the table to 501 entries: s0 plus s1 to s500.
    for (int i = 1; i < 501; ++i) cache.store("s" + std::to_string(i), kEndpoint, t0);
    cache.store("s501", kEndpoint, t0);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.fresh("s501", t0));
    EXPECT_FALSE(cache.fresh("s0", t0));
}

TEST(LatencyMs, TruncatesToWholeMillisecondsAndNeverAnswersZero) {
    using std::chrono::microseconds;
    using std::chrono::nanoseconds;
    // 0 ns becomes 1 ms because zero is never answered; 12 900 µs truncates to 12 ms.
    const std::pair<nanoseconds, std::uint32_t> cases[] = {
        {nanoseconds(0), 1},     {microseconds(400), 1},     {microseconds(999), 1},
        {microseconds(1000), 1}, {microseconds(12'900), 12}, {milliseconds(499), 499},
    };
    // A failure prints the sample in nanoseconds.
    for (const auto& [sample, ms] : cases) EXPECT_EQ(latency_ms(sample), ms) << sample.count();
}

}  // namespace
}  // namespace velka::games
