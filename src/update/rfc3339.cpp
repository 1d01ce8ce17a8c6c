#include "update/rfc3339.hpp"

namespace velka::update {
namespace {

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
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
        text_.remove_prefix(count);
        return value;
    }

    bool take(char expected) { return take_any(expected, expected); }

    bool take_any(char a, char b) {
        if (text_.empty() || (text_.front() != a && text_.front() != b)) return false;
        text_.remove_prefix(1);
        return true;
    }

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

// A leap second is inserted after 23:59:59 UTC on the last day of a month. The local time's day may differ
// from the UTC day by one in either direction; the local day that maps to a month's last UTC day is then
// the first of the next month (UTC is one day behind) or the day before the last (UTC is one day ahead).
bool is_month_end_leap_second(const DateTime& t) {
    int utc_minute = t.hour * 60 + t.minute - t.offset_minutes;
    int day_shift = 0;
    if (utc_minute < 0) {
        utc_minute += 24 * 60;
        day_shift = -1;
    } else if (utc_minute >= 24 * 60) {
        utc_minute -= 24 * 60;
        day_shift = 1;
    }
    if (utc_minute != 23 * 60 + 59) return false;
    const int last = days_in_month(t.year, t.month);
    switch (day_shift) {
        case -1:
            return t.day == 1;
        case 1:
            return t.day == last - 1;
        default:
            return t.day == last;
    }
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
    if (!second || *second > 60) return std::nullopt;
    t.hour = *hour;
    t.minute = *minute;
    t.second = *second;

    if (in.take('.')) {
        t.fraction = in.fraction_digits();
        if (t.fraction.empty()) return std::nullopt;
    }

    if (!in.take_any('Z', 'z')) {
        const char sign = in.peek();
        if (!in.take_any('+', '-')) return std::nullopt;
        const auto offset_hour = in.digits(2);
        if (!offset_hour || *offset_hour > 23 || !in.take(':')) return std::nullopt;
        const auto offset_minute = in.digits(2);
        if (!offset_minute || *offset_minute > 59) return std::nullopt;
        const int offset = *offset_hour * 60 + *offset_minute;
        t.offset_minutes = sign == '-' ? -offset : offset;
    }
    if (!in.at_end()) return std::nullopt;

    if (t.second == 60 && !is_month_end_leap_second(t)) return std::nullopt;
    return t;
}

}  // namespace velka::update
