/*
 * Turns the gateway's answer into the JSON object the interface receives; optional members are
 * left out when unset.
 */
#include "session/api_response.hpp"

namespace velka::session {

nlohmann::ordered_json ApiResponse::to_json() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["status"] = status;
    out["json"] = json;
    if (session_ended) out["sessionEnded"] = true;
    if (retry_after) out["retryAfter"] = *retry_after;
    return out;
}

}  // namespace velka::session
