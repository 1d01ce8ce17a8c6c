#pragma once
// The answer of the API gateway for every HTTP status: the status, the body read as JSON (null for an
// empty body or an error page) and whether this reply ended the stored session.

#include <nlohmann/json.hpp>

#include <cstdint>

namespace velka::session {

struct ApiResponse {
    std::uint16_t status = 0;
    nlohmann::ordered_json json;  // null unless the body was JSON
    bool session_ended = false;

    // {"status":..,"json":..} with "sessionEnded":true added only when it is true.
    nlohmann::ordered_json to_json() const;
};

}  // namespace velka::session
