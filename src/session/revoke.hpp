#pragma once
// Asking the platform to end a session token the launcher no longer keeps. It runs in the background
// after its command has answered: nobody waits for it, and its outcome is dropped.

#include "session/session_services.hpp"

#include <asio/awaitable.hpp>

#include <string>

namespace velka::session {

// POST /v1/auth/logout with the token as its bearer credential and the body {}; waits for the reply's
// head (or the deadline) and discards everything. Sends nothing while the build configuration is invalid
// or when the token cannot be sent as a header value.
asio::awaitable<void> revoke_session(const SessionServices& services, std::string token);

// Starts revoke_session as a detached task bounded by the revoke time limit, counted from its first run,
// and returns at once.
void revoke_in_background(const SessionServices& services, std::string token);

}  // namespace velka::session
