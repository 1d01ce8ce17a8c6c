#include "formats/retry_after.hpp"

#include <array>

namespace velka::net {

namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads a date's fields from left to right; every step fails once one has.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : rest_(text) {}

    bool ok() const { return ok_; }
    bool at_end() const { return ok_ && rest_.empty(); }

    Cursor& literal(std::string_view text) {
        if (ok_ && rest_.starts_with(text)) {
            rest_.remove_prefix(text.size());
        } else {
            ok_ = false;
        }
        return *this;
    }
    bool next_is(std::string_view text) const { return ok_ && rest_.starts_with(text); }

    int digits(std::size_t count) {
        int value = 0;
        if (!ok_ || rest_.size() < count) {
            ok_ = false;
            return 0;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const char c = rest_[i];
            if (c < '0' || c > '9') {
                ok_ = false;
                return 0;
            }
            value = value * 10 + (c - '0');
        }
        rest_.remove_prefix(count);
        return value;
    }

    // The position in `names` of the name the text goes on with (1-based).
    template <std::size_t N>
    unsigned one_of(const std::array<std::string_view, N>& names) {
        for (std::size_t i = 0; ok_ && i < N; ++i) {
            if (rest_.starts_with(names[i])) {
                rest_.remove_prefix(names[i].size());
                return static_cast<unsigned>(i + 1);
            }
        }
        ok_ = false;
        return 0;
    }

  private:
    std::string_view rest_;
    bool ok_ = true;
};

struct Fields {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

void read_time(Cursor& cursor, Fields& fields) {
    fields.hour = cursor.digits(2);
    cursor.literal(":");
    fields.minute = cursor.digits(2);
    cursor.literal(":");
    fields.second = cursor.digits(2);
}

std::optional<sys_seconds> to_time(const Fields& fields) {
    const year_month_day date{year{fields.year}, month{fields.month}, day{fields.day}};
    // 60 is a leap second.
    if (!date.ok() || fields.hour > 23 || fields.minute > 59 || fields.second > 60) return std::nullopt;
    return sys_days{date} + hours{fields.hour} + minutes{fields.minute} + seconds{fields.second};
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
std::optional<sys_seconds> imf_fixdate(std::string_view text) {
    Cursor cursor(text);
    Fields fields;
    cursor.one_of(kDays);
    cursor.literal(", ");
    fields.day = static_cast<unsigned>(cursor.digits(2));
    cursor.literal(" ");
    fields.month = cursor.one_of(kMonths);
    cursor.literal(" ");
    fields.year = cursor.digits(4);
    cursor.literal(" ");
    read_time(cursor, fields);
    cursor.literal(" GMT");
    if (!cursor.at_end()) return std::nullopt;
    return to_time(fields);
}

// "Sunday, 06-Nov-94 08:49:37 GMT"
std::optional<sys_seconds> rfc850_date(std::string_view text, system_clock::time_point now) {
    Cursor cursor(text);
    Fields fields;
    cursor.one_of(kLongDays);
    cursor.literal(", ");
    fields.day = static_cast<unsigned>(cursor.digits(2));
    cursor.literal("-");
    fields.month = cursor.one_of(kMonths);
    cursor.literal("-");
    const int two_digits = cursor.digits(2);
    cursor.literal(" ");
    read_time(cursor, fields);
    cursor.literal(" GMT");
    if (!cursor.at_end()) return std::nullopt;
    // The latest date with those last digits that is not more than 50 years ahead, compared as points in
    // time: the year with those digits among the hundred that end in the year 50 years from now, or, when
    // the date in it lies beyond that moment (or does not exist), the same date a century earlier.
    const sys_seconds moment = floor<seconds>(now);
    const sys_days today = floor<days>(moment);
    const year_month_day date_now{today};
    // The same day and time of day 50 years on, counted from the first of the month, so that a
    // 29 February with no such day then is 1 March.
    const year horizon_year = date_now.year() + years{50};
    const sys_seconds horizon =
        sys_days{horizon_year / date_now.month() / 1} + (date_now.day() - day{1}) + (moment - today);
    fields.year = static_cast<int>(horizon_year) - (static_cast<int>(horizon_year) - two_digits) % 100;
    if (const auto date = to_time(fields); date && *date <= horizon) return date;
    fields.year -= 100;
    return to_time(fields);
}

// "Sun Nov  6 08:49:37 1994"
std::optional<sys_seconds> asctime_date(std::string_view text) {
    Cursor cursor(text);
    Fields fields;
    cursor.one_of(kDays);
    cursor.literal(" ");
    fields.month = cursor.one_of(kMonths);
    cursor.literal(" ");
    if (cursor.next_is(" ")) {
        cursor.literal(" ");
        fields.day = static_cast<unsigned>(cursor.digits(1));
    } else {
        fields.day = static_cast<unsigned>(cursor.digits(2));
    }
    cursor.literal(" ");
    read_time(cursor, fields);
    cursor.literal(" ");
    fields.year = cursor.digits(4);
    if (!cursor.at_end()) return std::nullopt;
    return to_time(fields);
}

}  // namespace

std::optional<sys_seconds> parse_http_date(std::string_view text, system_clock::time_point now) {
    if (auto date = imf_fixdate(text)) return date;
    if (auto date = rfc850_date(text, now)) return date;
    return asctime_date(text);
}

std::optional<std::uint32_t> retry_after_seconds(std::string_view value,
                                                 std::optional<system_clock::time_point> now) {
    if (value.empty()) return std::nullopt;
    if (value.find_first_not_of("0123456789") == std::string_view::npos) {
        std::uint64_t wait = 0;
        for (const char c : value) {
            wait = wait * 10 + static_cast<std::uint64_t>(c - '0');
            if (wait > kMaxRetryAfterSeconds) return kMaxRetryAfterSeconds;
        }
        return static_cast<std::uint32_t>(wait);
    }
    if (!now) return std::nullopt;
    const auto date = parse_http_date(value, *now);
    if (!date) return std::nullopt;
    // In whole seconds: a date may lie centuries away from now, further than the clock's count of
    // nanoseconds reaches. The date is a whole second, so the wait rounded up is the date less the
    // current second.
    const seconds wait = *date - floor<seconds>(*now);
    if (wait <= seconds::zero()) return 0;
    if (wait >= seconds{kMaxRetryAfterSeconds}) return kMaxRetryAfterSeconds;
    return static_cast<std::uint32_t>(wait.count());
}

}  // namespace velka::net
