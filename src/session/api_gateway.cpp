/*
 * Sends one API call for the page. call_api refuses a bad configuration or route, loads the stored
 * token, builds the request with bearer, locale and JSON body, sends it, and reads a size-capped
 * reply. On a 401 it ends the session if the rejected token is still the stored one. api_request
 * keeps only the locale from the page's headers and turns the ApiResponse into JSON.
 */
#include "session/api_gateway.hpp"

#include "core/supported_locale.hpp"
#include "formats/api_routes.hpp"
#include "formats/retry_after.hpp"
#include "formats/strict_json.hpp"
#include "session/bearer.hpp"
#include "session/token_tasks.hpp"

#include <utility>

namespace velka::session {
namespace {

bool is_success(std::uint16_t status) {
    // Inclusive 2xx: 204 counts as success; 199 and 300 do not.
    return status >= 200 && status <= 299;
}

// The body as the request sends it, or the gateway's refusal.
Result<std::string, CommandError> serialise_body(const nlohmann::json& body) {
    std::string text;
    try {
        text = net::to_json_text(body);
    } catch (...) {
        return fail(errors::bad_body());
    }
    // The limit applies to the serialised text, so escapes and quotes count toward it.
    if (text.size() > kMaxApiRequestBodyBytes) return fail(errors::request_too_large());
    return text;
}

// Empty body: null. Unreadable body: an error for a success status, null for any other (an error page
// must not hide the status from the caller).
Result<nlohmann::ordered_json, CommandError> read_reply_json(std::uint16_t status, const std::string& body) {
    if (body.empty()) return nlohmann::ordered_json();
    auto parsed = net::parse_ordered_json_strict(body);
    if (parsed) return std::move(parsed).value();
    // For example, a 200 carrying a truncated object fails as bad_response, while a 502 carrying
    // an HTML page gives null and keeps its status.
    if (is_success(status)) return fail(errors::bad_response());
    return nlohmann::ordered_json();
}

// A 429 or 503 reply may say when to ask again; other replies' Retry-After means nothing to the caller.
std::optional<std::uint32_t> requested_wait(const SessionServices& services, const net::HttpResponse& reply) {
    if (reply.status() != 429 && reply.status() != 503) return std::nullopt;
    const auto value = reply.header("retry-after");
    if (!value) return std::nullopt;
    std::optional<std::chrono::system_clock::time_point> now;
    // Without a wall clock, now stays empty and retry_after_seconds gets no current time to
    // measure an HTTP-date against.
    if (services.wall_clock) now = services.wall_clock();
    return net::retry_after_seconds(*value, now);
}

bool is_locale_header_name(std::string_view name) {
    constexpr std::string_view kName = "x-locale";
    // Only ASCII letters are folded, so "X-Locale" and "x-LOCALE" both match; a name of another
    // length is rejected before any character is compared.
    if (name.size() != kName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kName[i]) return false;
    }
    return true;
}

}  // namespace

asio::awaitable<Result<ApiResponse, CommandError>> call_api(const SessionServices& services, ApiCall call) {
    // The configuration and route checks come before the token is read, so a refused call touches
    // neither the store nor the network.
    if (services.endpoints.config_error) co_return fail(*services.endpoints.config_error);
    if (auto refused = check_api_request(call.method, call.path)) co_return fail(std::move(*refused));

    const std::optional<std::string> token = co_await load_token(services.blocking, call.tokens);

    net::HttpRequest request;
    request.method = call.method;
    request.url = services.endpoints.api_base + call.path;
    if (token) {
        auto authorization = bearer_header(*token);
        // A stored token that bearer_header rejects fails the call instead of being left out of
        // the request.
        if (!authorization) co_return fail(errors::bad_request());
        request.headers.push_back(std::move(*authorization));
    }
    if (const auto locale = supported_locale(call.locale)) {
        request.headers.push_back({"X-Locale", std::string(*locale)});
    }
    if (call.body) {
        auto text = serialise_body(*call.body);
        if (!text) co_return fail(std::move(text).error());
        request.body = net::HttpBody::json(std::move(text).value());
    }

    auto sent = co_await services.http().send(std::move(request));
    if (!sent) co_return fail(net::map_transport_error(std::move(sent).error()));
    net::HttpResponse reply = std::move(sent).value();

    auto body = co_await reply.read_body(kMaxApiReplyBytes);
    if (!body) {
        // An oversized reply is reported as response_too_large; any other read failure is mapped
        // like a send failure.
        if (body.error().is_too_large()) co_return fail(errors::response_too_large());
        co_return fail(net::map_transport_error(std::move(body).error().take_transport()));
    }
    const std::uint16_t status = reply.status();
    const std::optional<std::uint32_t> retry_after = requested_wait(services, reply);
    // Status and Retry-After are copied out first; after close() the reply is no longer read.
    reply.close();

    auto json = read_reply_json(status, body.value());
    if (!json) co_return fail(std::move(json).error());

    bool session_ended = false;
    // Only a 401 to a request that carried a token touches the store, and the clear is passed that
    // same token; session_ended is what the clear reports. A failed clear replaces the whole reply
    // with keyring_end_session.
    if (status == 401 && token) {
        auto cleared = co_await run_clear_if_same(services.blocking, call.tokens, *token);
        if (!cleared) co_return fail(errors::keyring_end_session());
        session_ended = cleared.value();
    }
    co_return ApiResponse{status, std::move(json).value(), session_ended, retry_after};
}

asio::awaitable<Result<nlohmann::ordered_json, CommandError>> api_request(
    const SessionServices& services, std::shared_ptr<TokenStore> tokens, std::string method, std::string path,
    std::optional<nlohmann::json> body, std::optional<std::map<std::string, std::string>> headers) {
    std::optional<std::string> locale;
    if (headers) {
        for (const auto& [name, value] : *headers) {
            if (is_locale_header_name(name)) {
                if (auto known = supported_locale(value)) locale = std::string(*known);
                // The first matching name ends the search even when its value is unsupported.
                // std::map orders names bytewise, so "X-Locale" is met before "x-locale". No other
                // header reaches the request.
                break;
            }
        }
    }
    // A named call, not a braced temporary inside the co_await: GCC 12 destroys such temporaries twice.
    ApiCall call{.tokens = std::move(tokens),
                 .method = std::move(method),
                 .path = std::move(path),
                 .body = std::move(body),
                 .locale = std::move(locale)};
    auto response = co_await call_api(services, std::move(call));
    if (!response) co_return fail(std::move(response).error());
    co_return response->to_json();
}

}  // namespace velka::session
