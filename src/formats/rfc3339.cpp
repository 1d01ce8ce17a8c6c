/*
 * Parses an RFC 3339 date-time strictly, left to right, with a Cursor that consumes either a
 * fixed-width digit run or one expected character and leaves the text untouched when that fails.
 * Each field is range-checked as soon as it is read, so the day check can use the year and month
 * already in hand, and the first failure returns nothing at once. Whether second 60 is allowed
 * depends on the UTC minute, so that check waits until the offset has been read.
 */
#include "formats/rfc3339.hpp"

namespace velka::update {
namespace {

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1 to 12, which parse_rfc3339 checks before calling, because kDays is indexed
    // directly. Example: 2024 is divisible by 4 and not by 100, so February gives 29; 1900 gives
    // 28.
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

// Reads a fixed-width run of digits, advancing the cursor.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    std::optional<int> digits(std::size_t count) {
        if (text_.size() < count) return std::nullopt;
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[i];
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        // The prefix is removed only after all count characters pass, so a short or non-digit run
        // fails with the cursor where it was.
        text_.remove_prefix(count);
        return value;
    }

    bool take(char expected) { return take_any(expected, expected); }

    bool take_any(char a, char b) {
        if (text_.empty() || (text_.front() != a && text_.front() != b)) return false;
        text_.remove_prefix(1);
        return true;
    }

    // Takes the whole run of digits, possibly none; the caller treats an empty run after '.' as an
    // error.
    std::string fraction_digits() {
        std::size_t count = 0;
        while (count < text_.size() && text_[count] >= '0' && text_[count] <= '9') ++count;
        std::string digits(text_.substr(0, count));
        text_.remove_prefix(count);
        return digits;
    }

    bool at_end() const { return text_.empty(); }
    char peek() const { return text_.empty() ? '\0' : text_.front(); }

  private:
    std::string_view text_;
};

// A leap second is inserted after 23:59:59 UTC on the last day of a month. East of UTC the local day may be
// one ahead of the UTC day, and is then the next month's first; the local day is never behind the UTC day
// at 23:59 UTC, since no offset reaches 24 hours.
bool is_month_end_leap_second(const DateTime& t) {
    constexpr int kMinutesPerDay = 24 * 60;
    const int local_minute = t.hour * 60 + t.minute;
    // Example: 00:59:60+01:00 gives local minute 59 and UTC minute -1, so the local day must be
    // the 1st. 18:59:60-05:00 gives 1139 + 300 = 1439, so it must be the month's last day.
    const int utc_minute = local_minute - t.offset_minutes;
    if (utc_minute == kMinutesPerDay - 1) return t.day == days_in_month(t.year, t.month);
    if (utc_minute == -1) return t.day == 1;
    return false;
}

}  // namespace

std::optional<DateTime> parse_rfc3339(std::string_view text) {
    Cursor in(text);
    DateTime t;

    const auto year = in.digits(4);
    if (!year || !in.take('-')) return std::nullopt;
    const auto month = in.digits(2);
    if (!month || *month < 1 || *month > 12 || !in.take('-')) return std::nullopt;
    const auto day = in.digits(2);
    // The day is checked against the real month length: 2023-02-29 and 2024-04-31 are refused, and
    // 2024-02-29 passes.
    if (!day || *day < 1 || *day > days_in_month(*year, *month)) return std::nullopt;
    t.year = *year;
    t.month = *month;
    t.day = *day;

    if (!in.take_any('T', 't')) return std::nullopt;
    const auto hour = in.digits(2);
    if (!hour || *hour > 23 || !in.take(':')) return std::nullopt;
    const auto minute = in.digits(2);
    if (!minute || *minute > 59 || !in.take(':')) return std::nullopt;
    const auto second = in.digits(2);
    // 60 passes here only provisionally; it is checked against the offset at the end.
    if (!second || *second > 60) return std::nullopt;
    t.hour = *hour;
    t.minute = *minute;
    t.second = *second;

    if (in.take('.')) {
        t.fraction = in.fraction_digits();
        if (t.fraction.empty()) return std::nullopt;
    }

    if (!in.take_any('Z', 'z')) {
        // The sign is read before take_any consumes it. On empty text peek gives '\0', which
        // take_any also refuses.
        const char sign = in.peek();
        if (!in.take_any('+', '-')) return std::nullopt;
        const auto offset_hour = in.digits(2);
        if (!offset_hour || *offset_hour > 23 || !in.take(':')) return std::nullopt;
        const auto offset_minute = in.digits(2);
        if (!offset_minute || *offset_minute > 59) return std::nullopt;
        // Example: -05:30 gives 5 * 60 + 30 = 330, stored as -330.
        const int offset = *offset_hour * 60 + *offset_minute;
        t.offset_minutes = sign == '-' ? -offset : offset;
    }
    // Any text after the offset makes the whole string invalid.
    if (!in.at_end()) return std::nullopt;

    if (t.second == 60 && !is_month_end_leap_second(t)) return std::nullopt;
    return t;
}

}  // namespace velka::update
