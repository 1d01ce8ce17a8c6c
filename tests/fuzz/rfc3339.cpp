// RFC 3339 date-times from the manifest: what is accepted is a real date and time, read field by field
// from the text as written. Checked against rules worked out here afresh: a days-in-month table of its
// own, the leap second placed by the UTC time the offset gives, and the text written back from the
// fields.
#include "formats/rfc3339.hpp"
#include "fuzz_check.hpp"

#include <cstdio>
#include <string>

using velka::fuzz::require;

namespace {

bool leap_year(int year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

int month_length(int year, int month) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kLengths[month - 1] + (month == 2 && leap_year(year) ? 1 : 0);
}

// Days since 0000-03-01 in the proleptic Gregorian calendar (the year starting in March puts the leap day
// last), and back.
long days_from_civil(int year, int month, int day) {
    const int y = month <= 2 ? year - 1 : year;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const int year_of_era = y - static_cast<int>(era * 400);
    const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097 + year_of_era * 365L + year_of_era / 4 - year_of_era / 100 + day_of_year;
}

int civil_day_of_month(long days) {
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long day_of_era = days - era * 146097;
    const long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long month_index = (5 * day_of_year + 2) / 153;
    return static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
}

// The fields written back in one canonical form: upper-case "T", "Z" for a zero offset.
std::string written(const velka::update::DateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    std::string out = text;
    if (!t.fraction.empty()) out += "." + t.fraction;
    if (t.offset_minutes == 0) return out + "Z";
    const int magnitude = t.offset_minutes < 0 ? -t.offset_minutes : t.offset_minutes;
    std::snprintf(text, sizeof text, "%c%02d:%02d", t.offset_minutes < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    return out + text;
}

// The accepted input in that same form: "t" and "z" may be lower case, and "+00:00" and "-00:00" are
// zero offsets like "Z".
std::string canonical(std::string_view text) {
    std::string out(text);
    if (out.size() > 10 && out[10] == 't') out[10] = 'T';
    if (!out.empty() && out.back() == 'z') out.back() = 'Z';
    if (out.ends_with("+00:00") || out.ends_with("-00:00")) out.replace(out.size() - 6, 6, "Z");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    const auto when = velka::update::parse_rfc3339(text);
    if (!when) return 0;
    require(when->month >= 1 && when->month <= 12, "month 1-12");
    require(when->day >= 1 && when->day <= month_length(when->year, when->month),
            "the day exists in its month and year");
    require(when->hour >= 0 && when->hour <= 23 && when->minute >= 0 && when->minute <= 59,
            "hour and minute");
    require(when->second >= 0 && when->second <= 60, "second 0-60");
    require(when->offset_minutes > -24 * 60 && when->offset_minutes < 24 * 60, "offset under a day");
    for (const char c : when->fraction) require(c >= '0' && c <= '9', "the fraction is digits");
    // Every field, the offset's sign included, is what the text says.
    require(written(*when) == canonical(text), "the fields write back to the text");

    // Local time minus the offset (east of UTC is ahead) gives UTC; a leap second is the one after
    // 23:59:59 UTC on the last day of a month.
    if (when->second == 60) {
        const long utc_minutes = days_from_civil(when->year, when->month, when->day) * 24 * 60 +
                                 when->hour * 60 + when->minute - when->offset_minutes;
        const long utc_day =
            utc_minutes >= 0 ? utc_minutes / (24 * 60) : -((-utc_minutes + 24 * 60 - 1) / (24 * 60));
        require(utc_minutes - utc_day * 24 * 60 == 24 * 60 - 1, "a leap second comes at 23:59 UTC");
        require(civil_day_of_month(utc_day + 1) == 1, "a leap second comes on the last day of a UTC month");
    }
    return 0;
}
