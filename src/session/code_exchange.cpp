/*
 * Exchanges the browser's authorisation code for an access token. request_token posts the code,
 * PKCE verifier and redirect URI as JSON, reads at most kMaxTokenReplyBytes of a 2xx reply, and
 * hands the body to read_token_reply, which accepts only one well-formed token. exchange_code
 * races that request against the cancel receiver: the first branch to finish decides the outcome,
 * and the awaitable operator cancels the other.
 */
#include "session/code_exchange.hpp"

#include "formats/strict_json.hpp"

#include <asio/experimental/awaitable_operators.hpp>

#include <algorithm>

namespace velka::session {
namespace {

using namespace asio::experimental::awaitable_operators;

asio::awaitable<void> fired(CancelReceiver& cancel) {
    co_await cancel.wait();
}

}  // namespace

// Ruling out the space and control bytes keeps the token usable as one bearer header value; for
// example "abc def" fails on its space.
bool is_valid_token(std::string_view token) {
    return !token.empty() && token.size() <= kMaxTokenBytes &&
           std::all_of(token.begin(), token.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte >= 0x21 && byte <= 0x7E;
           });
}

Result<std::string, CommandError> read_token_reply(std::string_view body) {
    auto parsed = net::parse_json_strict(body);
    if (!parsed) return fail(errors::bad_response());
    const nlohmann::json& reply = parsed.value();
    const nlohmann::json* token = nullptr;
    if (reply.is_object()) {
        const auto found = reply.find("accessToken");
        if (found != reply.end()) token = &*found;
    } else if (reply.is_array() && reply.size() == 1) {
        token = &reply[0];
    }
    if (token == nullptr || !token->is_string()) return fail(errors::bad_response());
    std::string text = token->get<std::string>();
    // A string that parses but is empty, longer than kMaxTokenBytes or holds a space gets its own
    // error, apart from a malformed reply.
    if (!is_valid_token(text)) return fail(errors::bad_response_token());
    return text;
}

asio::awaitable<Result<std::string, CommandError>> request_token(const SessionServices& services,
                                                                 std::string code, std::string verifier,
                                                                 std::string redirect_uri) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["code"] = std::move(code);
    body["codeVerifier"] = std::move(verifier);
    body["redirectUri"] = std::move(redirect_uri);

    net::HttpRequest request;
    request.method = "POST";
    request.url = services.endpoints.api_base + "/v1/oauth/launcher/token";
    request.body = net::HttpBody::json(net::to_json_text(body));

    auto sent = co_await services.http().send(std::move(request));
    if (!sent) co_return fail(net::map_transport_error(std::move(sent).error()));
    net::HttpResponse reply = std::move(sent).value();
    // A redirect is a failure too: the client follows none. The body of a failure is never read.
    if (reply.status() < 200 || reply.status() > 299) co_return fail(errors::exchange_failed());

    // An oversized body counts as a bad reply rather than a transport failure; any other read
    // error keeps its transport cause.
    auto text = co_await reply.read_body(kMaxTokenReplyBytes);
    if (!text) {
        if (text.error().is_too_large()) co_return fail(errors::bad_response());
        co_return fail(net::map_transport_error(std::move(text).error().take_transport()));
    }
    co_return read_token_reply(text.value());
}

asio::awaitable<ExchangeOutcome> exchange_code(const SessionServices& services, std::string code,
                                               std::string verifier, std::string redirect_uri,
                                               CancelReceiver& cancel) {
    auto request = request_token(services, std::move(code), std::move(verifier), std::move(redirect_uri));
    // Index 1 means the cancel signal completed first, so the request coroutine was cancelled and
    // its result never arrives.
    auto first = co_await (std::move(request) || fired(cancel));
    if (first.index() == 1) co_return ExchangeCancelled{};
    auto& token = std::get<0>(first);
    // A CommandError becomes the variant's CommandError alternative, and a token becomes its
    // string alternative.
    if (!token) co_return std::move(token).error();
    co_return std::move(token).value();
}

}  // namespace velka::session
