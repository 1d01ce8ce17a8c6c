#pragma once
// How long a reply's Retry-After header asks the client to wait before it asks again.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velka::net {

// Longer waits are cut to this: a server asking for more is unlikely to mean it, and a caller that
// waits on it must come back within the hour.
inline constexpr std::uint32_t kMaxRetryAfterSeconds = 3600;

// The wait in whole seconds, at most kMaxRetryAfterSeconds: a delta-seconds value, or an HTTP-date
// (preferred or either obsolete form, any year they can write) counted from `now` and rounded up, a date
// already past asking for no wait. Nothing for any other text, and nothing for a date when there is no `now`
// to count from.
std::optional<std::uint32_t> retry_after_seconds(std::string_view value,
                                                 std::optional<std::chrono::system_clock::time_point> now);

// An HTTP-date as a point in time; a two-digit year is read as the latest date with those digits that is
// not more than 50 years after `now` (to the second).
std::optional<std::chrono::sys_seconds> parse_http_date(std::string_view text,
                                                        std::chrono::system_clock::time_point now);

}  // namespace velka::net
