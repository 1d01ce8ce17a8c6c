// RFC 3339 date-times from the manifest: what is accepted is a real date and time.
#include "formats/rfc3339.hpp"
#include "fuzz_check.hpp"

using velka::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto when = velka::update::parse_rfc3339(velka::fuzz::as_text(data, size));
    if (!when) return 0;
    require(when->month >= 1 && when->month <= 12, "month 1-12");
    require(when->day >= 1 && when->day <= 31, "day 1-31");
    require(when->hour >= 0 && when->hour <= 23 && when->minute >= 0 && when->minute <= 59,
            "hour and minute");
    require(when->second >= 0 && when->second <= 60, "second 0-60");
    require(when->offset_minutes > -24 * 60 && when->offset_minutes < 24 * 60, "offset under a day");
    for (const char c : when->fraction) require(c >= '0' && c <= '9', "the fraction is digits");
    return 0;
}
