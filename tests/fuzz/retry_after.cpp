// A reply's Retry-After: the wait is never beyond the cap, a number gives itself up to the cap, and a
// date gives the whole seconds from now to it, clamped, whatever year it names. A date one day later
// never asks for a shorter wait.
//
// Inputs whose first byte has its high bit set are no text but a date and a now: the target writes the
// date in one of the three forms itself and knows which point in time the parser must read back, the
// two-digit year of the obsolete form included, by calendar arithmetic of its own.
#include "formats/retry_after.hpp"
#include "fuzz_check.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

using velka::fuzz::require;
using namespace std::chrono;

namespace {

constexpr std::int64_t kCap = velka::net::kMaxRetryAfterSeconds;

// The clock's two ends and times with and without a fraction of a second, near and far from the dates.
system_clock::time_point chosen_now(std::uint8_t choice) {
    const std::array<system_clock::time_point, 6> times = {
        system_clock::time_point::min(),
        system_clock::time_point::max(),
        sys_days{year{1990} / June / 15} + hours{12},
        sys_days{year{2026} / December / 13} + hours{15} + milliseconds{400},
        sys_days{year{2090} / January / 1},
        sys_days{year{1994} / November / 6} + hours{8} + minutes{49} + nanoseconds{1},
    };
    return times[choice % times.size()];
}

// The preferred form of a date.
std::string imf_fixdate(sys_seconds when) {
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss time{when - day};
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02u %s %04d %02d:%02d:%02d GMT", kDays[weekday{day}.c_encoding()],
                  static_cast<unsigned>(date.day()), kMonths[static_cast<unsigned>(date.month()) - 1],
                  static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return text;
}

void check_text(std::string_view text, system_clock::time_point now) {
    const auto wait = velka::net::retry_after_seconds(text, now);
    if (!wait) return;
    require(*wait <= kCap, "the wait is within the cap");

    if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
        const auto digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
        const std::int64_t value = digits.size() > 6 ? kCap : std::stoll("0" + std::string(digits));
        require(*wait == std::min(value, kCap), "a number gives itself, up to the cap");
        return;
    }

    const auto date = velka::net::parse_http_date(text, now);
    require(date.has_value(), "a wait that is no number comes from a date");
    // Counted in seconds here, where no year can overflow: the date less the current second, clamped.
    const std::int64_t ahead = (*date - floor<seconds>(now)).count();
    require(*wait == std::clamp<std::int64_t>(ahead, 0, kCap), "a date gives the seconds to it, clamped");

    const auto later = *date + days{1};
    if (year_month_day{floor<days>(later)}.year() > year{9999}) return;
    const auto later_wait = velka::net::retry_after_seconds(imf_fixdate(later), now);
    require(later_wait.has_value(), "a written date reads back");
    require(*later_wait >= *wait, "a later date never asks for a shorter wait");
}

// ---- dates written by the target itself, in plain integer arithmetic of the proleptic Gregorian
// calendar (no std::chrono, which the parser uses)

constexpr std::int64_t kDay = 86'400;

std::int64_t floor_div(std::int64_t value, std::int64_t by) {
    return value / by - (value % by < 0 ? 1 : 0);
}

bool is_leap(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int64_t days_in_month(std::int64_t year, std::int64_t month) {
    static constexpr std::array<std::int64_t, 12> kLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : kLengths[month - 1];
}

// Days since 1970-01-01 of a date; a day past the month's end runs on into the next month.
std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Years counted from March, so that a leap day ends the year.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t year_of_era = y - era * 400;
    const std::int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146'097 + day_of_era - 719'468;
}

struct Civil {
    std::int64_t year, month, day, hour, minute, second;
    int weekday;  // 0 is Sunday
};

Civil civil_from_seconds(std::int64_t when) {
    const std::int64_t count = floor_div(when, kDay);
    const std::int64_t in_day = when - count * kDay;
    const std::int64_t z = count + 719'468;
    const std::int64_t era = floor_div(z, 146'097);
    const std::int64_t day_of_era = z - era * 146'097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
    const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    return {.year = year_of_era + era * 400 + (month <= 2 ? 1 : 0),
            .month = month,
            .day = day_of_year - (153 * shifted_month + 2) / 5 + 1,
            .hour = in_day / 3600,
            .minute = in_day / 60 % 60,
            .second = in_day % 60,
            .weekday = static_cast<int>(count + 4 - floor_div(count + 4, 7) * 7)};  // 1970-01-01: Thursday
}

// What the three forms can write: years 0000 to 9999.
const std::int64_t kFirstSecond = days_from_civil(0, 1, 1) * kDay;
const std::int64_t kLastSecond = days_from_civil(10'000, 1, 1) * kDay - 1;

enum class Form { imf_fixdate, rfc850, asctime };

std::string write_date(const Civil& date, Form form) {
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                             "Thursday", "Friday", "Saturday"};
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto y = static_cast<int>(date.year);
    const auto d = static_cast<int>(date.day);
    const auto h = static_cast<int>(date.hour);
    const auto m = static_cast<int>(date.minute);
    const auto s = static_cast<int>(date.second);
    const char* month = kMonths[date.month - 1];
    char text[48];
    switch (form) {
        case Form::imf_fixdate:
            std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[date.weekday], d,
                          month, y, h, m, s);
            break;
        case Form::rfc850:
            std::snprintf(text, sizeof text, "%s, %02d-%s-%02d %02d:%02d:%02d GMT", kLongDays[date.weekday],
                          d, month, y % 100, h, m, s);
            break;
        case Form::asctime:
            std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", kDays[date.weekday], month, d,
                          h, m, s, y);
            break;
    }
    return text;
}

// The same day and time of day 50 years after `now_second`; a 29 February that the year then does not
// have runs on to 1 March.
std::int64_t fifty_years_on(std::int64_t now_second) {
    const Civil now = civil_from_seconds(now_second);
    const std::int64_t time_of_day = now.hour * 3600 + now.minute * 60 + now.second;
    return days_from_civil(now.year + 50, now.month, now.day) * kDay + time_of_day;
}

// The point in time a two-digit year names, read at `now_second`: of the years with those digits in the
// two centuries up to the year 50 years from now, the latest in which the date exists and is not later
// than fifty_years_on. Nothing when neither has the date (a 29 February).
std::optional<std::int64_t> two_digit_year_date(const Civil& written, std::int64_t now_second) {
    const Civil now = civil_from_seconds(now_second);
    const std::int64_t horizon = fifty_years_on(now_second);
    std::optional<std::int64_t> found;
    for (std::int64_t year = now.year - 149; year <= now.year + 50; ++year) {
        if (year % 100 != written.year % 100 || written.day > days_in_month(year, written.month)) continue;
        const std::int64_t when = days_from_civil(year, written.month, written.day) * kDay +
                                  written.hour * 3600 + written.minute * 60 + written.second;
        if (when <= horizon) found = std::max(found.value_or(when), when);
    }
    return found;
}

std::uint64_t take_number(std::string_view& text) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | velka::fuzz::take_byte(text);
    return value;
}

// Where the date lies: within two hours, a year or 160 years of now; within two days or four seconds of
// the moment 50 years on, where a two-digit year turns to the past; or anywhere the forms can write.
std::int64_t chosen_date(std::uint8_t scale, std::uint64_t number, std::int64_t now_second) {
    const auto within = [&](std::int64_t centre, std::int64_t reach) {
        const auto span = static_cast<std::uint64_t>(2 * reach + 1);
        return centre + static_cast<std::int64_t>(number % span) - reach;
    };
    std::int64_t when = 0;
    switch (scale % 6) {
        case 0:
            when = within(now_second, 2 * 3600);
            break;
        case 1:
            when = within(now_second, 366 * kDay);
            break;
        case 2:
            when = within(now_second, 160 * 366 * kDay);
            break;
        case 3:
            when = within(fifty_years_on(now_second), 2 * kDay);
            break;
        case 4:
            when = within(fifty_years_on(now_second), 4);
            break;
        default:
            when = kFirstSecond + static_cast<std::int64_t>(
                                      number % static_cast<std::uint64_t>(kLastSecond - kFirstSecond + 1));
            break;
    }
    return std::clamp(when, kFirstSecond, kLastSecond);
}

void check_written_date(std::string_view input) {
    // Any count of nanoseconds is a time the clock can tell.
    const system_clock::time_point now{nanoseconds{static_cast<std::int64_t>(take_number(input))}};
    const auto form = static_cast<Form>(velka::fuzz::take_byte(input) % 3);
    const std::uint8_t scale = velka::fuzz::take_byte(input);
    const std::int64_t now_second = floor_div(now.time_since_epoch().count(), 1'000'000'000);
    const std::int64_t when = chosen_date(scale, take_number(input), now_second);

    const Civil written = civil_from_seconds(when);
    const std::string text = write_date(written, form);
    const std::optional<std::int64_t> meant =
        form == Form::rfc850 ? two_digit_year_date(written, now_second) : std::optional<std::int64_t>(when);

    const auto read = velka::net::parse_http_date(text, now);
    require(read.has_value() == meant.has_value(), "a written date reads back when it names a day");
    if (!meant) return;
    require(read->time_since_epoch().count() == *meant, "a written date reads back as the time it names");
    const auto wait = velka::net::retry_after_seconds(text, now);
    require(wait.has_value() && *wait == std::clamp<std::int64_t>(*meant - now_second, 0, kCap),
            "a written date gives the seconds to it, clamped");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = velka::fuzz::as_text(data, size);
    const std::uint8_t choice = velka::fuzz::take_byte(text);
    if ((choice & 0x80) != 0) {
        check_written_date(text);
    } else {
        check_text(text, chosen_now(choice));
    }
    return 0;
}
