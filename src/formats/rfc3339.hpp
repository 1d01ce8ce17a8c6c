#pragma once
// RFC 3339 date-times, as the update manifest gives its publication time.

#include <optional>
#include <string>
#include <string_view>

namespace velka::update {

struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;          // 60 only for a leap second
    std::string fraction;    // the digits after the decimal point, as written; empty when none
    int offset_minutes = 0;  // east of UTC; "Z" and "-00:00" both give 0

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// An RFC 3339 "date-time" (section 5.6): full date, "T", time with seconds, optional fraction, and a
// mandatory offset ("Z" or +hh:mm / -hh:mm); "T" and "Z" may be lower case. The date must exist, and a
// leap second is accepted only as the last minute of a month in UTC (section 5.7).
std::optional<DateTime> parse_rfc3339(std::string_view text);

}  // namespace velka::update
