// A reply's Retry-After: the wait is never beyond the cap, a number gives itself up to the cap, and a
// date gives the whole seconds from now to it, clamped, whatever year it names. A date one day later
// never asks for a shorter wait.
#include "formats/retry_after.hpp"
#include "fuzz_check.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto text = velka::fuzz::as_text(data, size);
    const auto now = chosen_now(velka::fuzz::take_byte(text));
    const auto wait = velka::net::retry_after_seconds(text, now);
    if (!wait) return 0;
    require(*wait <= kCap, "the wait is within the cap");

    if (!text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos) {
        const auto digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
        const std::int64_t value = digits.size() > 6 ? kCap : std::stoll("0" + std::string(digits));
        require(*wait == std::min(value, kCap), "a number gives itself, up to the cap");
        return 0;
    }

    const auto date = velka::net::parse_http_date(text, now);
    require(date.has_value(), "a wait that is no number comes from a date");
    // Counted in seconds here, where no year can overflow: the date less the current second, clamped.
    const std::int64_t ahead = (*date - floor<seconds>(now)).count();
    require(*wait == std::clamp<std::int64_t>(ahead, 0, kCap), "a date gives the seconds to it, clamped");

    const auto later = *date + days{1};
    if (year_month_day{floor<days>(later)}.year() > year{9999}) return 0;
    const auto later_wait = velka::net::retry_after_seconds(imf_fixdate(later), now);
    require(later_wait.has_value(), "a written date reads back");
    require(*later_wait >= *wait, "a later date never asks for a shorter wait");
    return 0;
}
