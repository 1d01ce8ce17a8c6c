#pragma once
// The commands of browser sign-in. sign_in opens a one-time loopback listener, sends the browser to the
// platform's sign-in page with a PKCE challenge, waits for the code, trades it for a token and stores
// it; at most one sign-in runs at a time in the process. cancel_sign_in stops a waiting one.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "session/session_services.hpp"
#include "session/token_store.hpp"

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace velka::session {

// null, or a CommandError ("in_progress", "config", "loopback", "browser", "denied", "cancelled",
// "timeout", an exchange failure, "keyring").
asio::awaitable<Result<nlohmann::ordered_json, CommandError>> sign_in(const SessionServices& services,
                                                                      std::shared_ptr<TokenStore> tokens,
                                                                      std::optional<std::string> locale);

// true when a running sign-in received the cancel signal, false when there was nothing to cancel. Then
// waits (asynchronously, up to about one second) for that sign-in to let go, so that a sign_in right
// after it is accepted. Never fails.
asio::awaitable<Result<nlohmann::ordered_json, CommandError>> cancel_sign_in(const SessionServices& services);

}  // namespace velka::session
