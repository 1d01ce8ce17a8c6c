#pragma once
// The answer of the API gateway for every HTTP status: the status, the body read as JSON (null for an
// empty body or an error page) and whether this reply ended the stored session.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace velka::session {

struct ApiResponse {
    std::uint16_t status = 0;
    nlohmann::ordered_json json;  // null unless the body was JSON
    bool session_ended = false;
    // The seconds a 429 or 503 reply asks the caller to wait (its Retry-After), when it names a wait.
    std::optional<std::uint32_t> retry_after;

    // {"status":..,"json":..} with "sessionEnded":true added only when it is true, and "retryAfter"
    // only when there is one.
    nlohmann::ordered_json to_json() const;
};

}  // namespace velka::session
