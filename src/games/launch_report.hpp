#pragma once
// Telling the platform how a launch attempt ended, for the player's launch history: one POST of a
// LaunchRecord to /v1/me/launches, in the background, only for a signed-in player. Nobody waits for it
// and its outcome is dropped; a report that takes longer than its bound is abandoned.

#include "session/session_services.hpp"
#include "session/token_store.hpp"

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace velka::games {

inline constexpr std::chrono::milliseconds kLaunchReportBound{10'000};

struct LaunchRecord {
    std::string server_id;
    std::string outcome;  // "launch_requested", "client_missing" or "failed"
    std::optional<std::string> detail;

    // {"serverId", "outcome", "detail"?}: the request body; "detail" is left out rather than null.
    nlohmann::json to_json() const;
};

// The task body: nothing without a stored token; otherwise the POST, raced against `bound` counted from
// just before it is sent. Never fails, never throws.
asio::awaitable<void> send_launch_report(const session::SessionServices& services,
                                         std::shared_ptr<session::TokenStore> tokens, LaunchRecord record,
                                         std::chrono::milliseconds bound);

// Starts send_launch_report detached on the services' background executor and returns at once.
// `services` must outlive the task (it lives as long as the application state).
void spawn_launch_report(const session::SessionServices& services,
                         std::shared_ptr<session::TokenStore> tokens, LaunchRecord record,
                         std::chrono::milliseconds bound = kLaunchReportBound);

// The report of a launch handed to Steam (no detail) or of a manual one (detail "manual_address").
void report_launch_requested(const session::SessionServices& services,
                             std::shared_ptr<session::TokenStore> tokens, std::string server_id,
                             std::optional<std::string> detail,
                             std::chrono::milliseconds bound = kLaunchReportBound);

}  // namespace velka::games
