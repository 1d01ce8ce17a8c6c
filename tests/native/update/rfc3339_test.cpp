#include "formats/rfc3339.hpp"

#include <gtest/gtest.h>

namespace velka::update {
namespace {

TEST(Rfc3339, AcceptsDateTimesWithOffset) {
    const char* valid[] = {
        "2026-01-15T10:00:00Z",      "2026-01-15t10:00:00z",
        "2026-01-15T10:00:00.5Z",    "2026-01-15T10:00:00.123456789012+02:00",
        "2026-01-15T23:59:59-00:00", "2026-01-15T00:00:00+23:59",
        "2024-02-29T12:00:00Z",  // leap year
        "2000-02-29T12:00:00Z",  // divisible by 400
        "0000-01-01T00:00:00Z",
        "2016-12-31T23:59:60Z",       // leap second at the end of a month, in UTC
        "2017-01-01T08:59:60+09:00",  // the same instant east of UTC: the local day is the next month's first
        "2016-12-31T18:59:60-05:00",  // and west of UTC
        "2015-06-30T22:59:60-01:00", "2015-07-01T00:29:60+00:30",
    };
    for (const char* text : valid) EXPECT_TRUE(parse_rfc3339(text).has_value()) << text;
}

TEST(Rfc3339, RefusesTextsThatAreNotDateTimes) {
    const char* invalid[] = {
        "2026-02-30T00:00:00Z",  // no 30th of February
        "2023-02-29T00:00:00Z",  // not a leap year
        "1900-02-29T00:00:00Z",  // century, not divisible by 400
        "2026-04-31T00:00:00Z",
        "2026-00-10T00:00:00Z",
        "2026-13-10T00:00:00Z",
        "2026-01-00T00:00:00Z",
        "2026-01-15T10:00:00",   // no offset
        "2026-01-15",            // date only
        "2026-01-15 10:00:00Z",  // space instead of "T"
        "2026-01-15T10:00Z",     // no seconds
        "2026-01-15T24:00:00Z",
        "2026-01-15T10:60:00Z",
        "2026-01-15T10:00:61Z",
        "2026-06-15T12:00:60Z",       // a leap second only ends a month
        "2016-12-31T23:59:60+01:00",  // that is 22:59 UTC: no leap second there
        "2026-01-15T10:00:00.Z",      // fraction without digits
        "2026-01-15T10:00:00+0100",   // offset without colon
        "2026-01-15T10:00:00+24:00",
        "2026-01-15T10:00:00+01:60",
        "2026-01-15T10:00:00Z ",
        " 2026-01-15T10:00:00Z",
        "2026-1-15T10:00:00Z",
        "+2026-01-15T10:00:00Z",
        "",
    };
    for (const char* text : invalid) EXPECT_FALSE(parse_rfc3339(text).has_value()) << text;
}

TEST(Rfc3339, KeepsTheFieldsAndTheSignedOffset) {
    const auto west = parse_rfc3339("2026-03-08T07:05:09.250-05:30").value();
    EXPECT_EQ(west, (DateTime{2026, 3, 8, 7, 5, 9, "250", -330}));
    EXPECT_EQ(parse_rfc3339("2026-03-08T07:05:09+01:00").value().offset_minutes, 60);
}

}  // namespace
}  // namespace velka::update
