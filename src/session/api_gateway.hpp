#pragma once
// The one validated way to the platform API, for the interface (api_request) and for the game commands.
// Only allow-listed routes pass; the stored session token goes along as the bearer credential; request and
// reply sizes are bounded; the reply is read as JSON; a 401 to a request that carried the token ends the
// stored session, unless another token has been stored meanwhile.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "session/api_response.hpp"
#include "session/session_services.hpp"
#include "session/token_store.hpp"

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace velka::session {

inline constexpr std::size_t kMaxApiRequestBodyBytes = 262'144;
inline constexpr std::size_t kMaxApiReplyBytes = 1'048'576;

struct ApiCall {
    std::shared_ptr<TokenStore> tokens;
    std::string method;
    std::string path;  // "/v1/..." with any query
    std::optional<nlohmann::json> body;
    std::optional<std::string> locale;  // "uk", "en" or "es"; anything else is sent as no locale
};

// An ApiResponse for every HTTP status; a CommandError only for the gateway's own failures (refused
// request, transport failure, oversized or unreadable reply, credential store). `services` must outlive
// the call. Build the ApiCall as a named object before the co_await: GCC 12 destroys a braced temporary
// made inside a co_await operand twice.
asio::awaitable<Result<ApiResponse, CommandError>> call_api(const SessionServices& services, ApiCall call);

// The command: the locale comes from the first header named "x-locale" in any letter case; no other
// header of the interface is sent.
asio::awaitable<Result<nlohmann::ordered_json, CommandError>> api_request(
    const SessionServices& services, std::shared_ptr<TokenStore> tokens, std::string method, std::string path,
    std::optional<nlohmann::json> body, std::optional<std::map<std::string, std::string>> headers);

}  // namespace velka::session
