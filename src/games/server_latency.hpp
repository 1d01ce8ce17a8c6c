#pragma once
// ping_server: the latency from this machine to one game server, in whole milliseconds, or null when
// nothing could be measured. Where and how to measure comes from the server's launch descriptor,
// fetched through the API gateway and cached per server; the probes go only to a public address unless
// the platform itself is local.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "games/ping_endpoint.hpp"
#include "games/ping_state.hpp"
#include "session/session_services.hpp"
#include "session/token_store.hpp"

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velka::games {

// The cached endpoint while fresh, else a descriptor fetch (at most two at a time in the process) whose
// outcome is cached: the endpoint for a 200, none for a usable-less 200, a 400 or a 404. Every other
// status and every gateway error is ("ping_unknown", ...) and leaves the cache alone, except a 401 that
// ended the stored session, which is ("session_ended", ...).
asio::awaitable<Result<std::optional<PingEndpoint>, CommandError>> lookup_ping_endpoint(
    PingState& state, const session::SessionServices& services, std::shared_ptr<session::TokenStore> tokens,
    const std::string& server_id);

// Milliseconds (at least 1) or nothing; bad_server for an id that fails is_server_id, ping_unknown when
// the descriptor cannot be fetched, session_ended when its request ended the session. At most four
// measurements run at a time in the process.
asio::awaitable<Result<std::optional<std::uint32_t>, CommandError>> ping_server(
    PingState& state, const session::SessionServices& services, std::shared_ptr<session::TokenStore> tokens,
    std::string server_id);

// The command's answer: a number or null, or the error.
asio::awaitable<Result<nlohmann::ordered_json, CommandError>> ping_server_command(
    PingState& state, const session::SessionServices& services, std::shared_ptr<session::TokenStore> tokens,
    std::string server_id);

}  // namespace velka::games
