#include "formats/retry_after.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velka::net {
namespace {

using namespace std::chrono;

TEST(RetryAfter, ADateAnyDistanceAwayGivesTheCapOrNoWait) {
    const system_clock::time_point y2026 =
        sys_days{year{2026} / December / 13} + hours{15} + milliseconds{400};  // 15:00:00.4
    const system_clock::time_point y1990 = sys_days{year{1990} / June / 15};
    const system_clock::time_point y2090 = sys_days{year{2090} / June / 15};
    const system_clock::time_point y2050 = sys_days{year{2050} / June / 15};
    const system_clock::time_point leap_day = sys_days{year{2028} / February / 29} + hours{12};
    // The ends of what the clock can tell.
    const system_clock::time_point earliest = system_clock::time_point::min();
    const system_clock::time_point latest = system_clock::time_point::max();
    constexpr std::optional<std::uint32_t> kCap = kMaxRetryAfterSeconds;
    struct Case {
        system_clock::time_point now;
        std::string value;
        std::optional<std::uint32_t> wait;
    };
    const std::vector<Case> cases = {
        {y2026, "Fri, 31 Dec 9999 23:59:59 GMT", kCap},
        {y2026, "Fri 31 Dec 23:59:59 9999", std::nullopt},  // not one of the forms
        {y2026, "Fri Dec 31 23:59:59 9999", kCap},
        {y2026, "Sat, 01 Jan 0000 00:00:00 GMT", 0},
        {y2026, "Mon, 01 Jan 0001 00:00:00 GMT", 0},
        {y2026, "Mon Jan  1 00:00:00 0001", 0},
        {y2026, "Mon, 01 Jan 1680 00:00:00 GMT", 0},
        {y2026, "Mon Jan  1 00:00:00 1680", 0},
        {y2026, "Wed, 31 Dec 1969 23:59:59 GMT", 0},
        {y2026, "Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {y2026, "Tue, 19 Jan 2038 03:14:08 GMT", kCap},
        // Whole seconds from a now with a fraction, rounded up.
        {y2026, "Sun, 13 Dec 2026 15:00:00 GMT", 0},
        {y2026, "Sun, 13 Dec 2026 15:00:01 GMT", 1},
        {y2026, "Sun, 13 Dec 2026 15:59:59 GMT", 3599},
        {y2026, "Sun, 13 Dec 2026 16:00:00 GMT", kCap},
        // Two-digit years: the latest with those digits that is not more than 50 years ahead.
        {y1990, "Saturday, 01-Jan-00 00:00:00 GMT", kCap},  // 2000
        {y1990, "Friday, 01-Jan-99 00:00:00 GMT", kCap},    // 1999
        {y1990, "Thursday, 31-Dec-99 23:59:59 GMT", kCap},  // 1999
        {y1990, "Sunday, 01-Jan-40 00:00:00 GMT", kCap},    // 2040
        {y1990, "Monday, 01-Jan-41 00:00:00 GMT", 0},       // 1941, not 2041
        {y1990, "Sunday, 01-Jan-89 00:00:00 GMT", 0},       // 1989
        {y2090, "Friday, 01-Jan-00 00:00:00 GMT", kCap},    // 2100
        {y2090, "Thursday, 31-Dec-99 23:59:59 GMT", kCap},  // 2099
        {y2090, "Sunday, 01-Jan-40 00:00:00 GMT", kCap},    // 2140
        {y2090, "Monday, 01-Jan-41 00:00:00 GMT", 0},       // 2041, not 2141
        {y2090, "Monday, 01-Jan-89 00:00:00 GMT", 0},       // 2089
        // Fifty years ahead counted to the second, not by the year: 2076-12-13 15:00:00 is the limit.
        {y2026, "Tuesday, 14-Dec-76 00:00:00 GMT", 0},      // 1976, not 2076
        {y2026, "Monday, 13-Dec-76 15:00:01 GMT", 0},       // 1976
        {y2026, "Sunday, 13-Dec-76 15:00:00 GMT", kCap},    // 2076
        {y2026, "Sunday, 13-Dec-76 14:59:59 GMT", kCap},    // 2076
        {y2026, "Saturday, 12-Dec-76 23:59:59 GMT", kCap},  // 2076
        // From a 29 February the limit is 1 March at the same time, 50 years on.
        {leap_day, "Tuesday, 01-Mar-78 12:00:00 GMT", kCap},  // 2078
        {leap_day, "Wednesday, 01-Mar-78 12:00:01 GMT", 0},   // 1978
        {leap_day, "Monday, 28-Feb-78 23:59:59 GMT", kCap},   // 2078
        // A day the later year does not have is the earlier one's.
        {y2050, "Tuesday, 29-Feb-00 00:00:00 GMT", 0},  // 2000; 2100 has no 29 February
        {earliest, "Mon, 01 Jan 1680 00:00:00 GMT", kCap},
        {earliest, "Sat, 01 Jan 0000 00:00:00 GMT", 0},
        {earliest, "Fri, 31 Dec 9999 23:59:59 GMT", kCap},
        {latest, "Fri, 31 Dec 9999 23:59:59 GMT", kCap},
        {latest, "Mon, 01 Jan 1680 00:00:00 GMT", 0},
        {latest, "Friday, 01-Jan-00 00:00:00 GMT", kCap},  // 2300
        {latest, "Friday, 01-Jan-62 00:00:00 GMT", 0},     // 2262, its first day
        // A number is the same whatever the time.
        {earliest, "99999999999999999999", kCap},
        {latest, "59", 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value + " from " +
                     std::to_string(duration_cast<seconds>(c.now.time_since_epoch()).count()));
        EXPECT_EQ(retry_after_seconds(c.value, c.now), c.wait);
    }
}

}  // namespace
}  // namespace velka::net
