#pragma once
// Trading the authorisation code from the browser for the platform's access token, raced against the
// sign-in's cancel signal so that cancel_sign_in can abandon the request in flight.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "session/session_services.hpp"
#include "session/sign_in_flow.hpp"

#include <asio/awaitable.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace velka::session {

inline constexpr std::size_t kMaxTokenReplyBytes = 65'536;
inline constexpr std::size_t kMaxTokenBytes = 8'192;

struct ExchangeCancelled {};
using ExchangeOutcome = std::variant<std::string, CommandError, ExchangeCancelled>;

// POST /v1/oauth/launcher/token with {"code","codeVerifier","redirectUri"}: the token, a CommandError,
// or cancelled when the cancel receiver fires first (the request is then abandoned). It races the two,
// so it must run on a strand.
asio::awaitable<ExchangeOutcome> exchange_code(const SessionServices& services, std::string code,
                                               std::string verifier, std::string redirect_uri,
                                               CancelReceiver& cancel);

// The exchange without the race.
asio::awaitable<Result<std::string, CommandError>> request_token(const SessionServices& services,
                                                                 std::string code, std::string verifier,
                                                                 std::string redirect_uri);

// The token out of a reply body: {"accessToken": "..."} (other members skipped) or ["..."], nothing else.
Result<std::string, CommandError> read_token_reply(std::string_view body);

// 1 to 8,192 bytes, each a printable ASCII character other than the space.
bool is_valid_token(std::string_view token);

}  // namespace velka::session
