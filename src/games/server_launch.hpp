#pragma once
// launch_server: the player chose a server; read its launch descriptor from the platform, check it, and
// either hand Steam the connect URI, say that Steam or the game is missing, or give the address to type
// in. Every attempt that reaches a decision is reported to the platform in the background.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "games/games_context.hpp"
#include "games/launch_outcome.hpp"
#include "games/launch_report.hpp"
#include "platform/opener.hpp"
#include "session/session_services.hpp"
#include "session/token_store.hpp"

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace velka::games {

// The launch report's detail when the system refuses the Steam URI. Our own words: what the operating
// system says about its handlers is none of the platform's business.
inline constexpr const char* kOpenFailedDetail = "the system did not open the Steam connect URI";

// References to what lives in the application state; cheap to copy, and copied into each launch.
struct LaunchServices {
    // The API gateway, and the background executor the launch report runs on.
    const session::SessionServices& session;
    // Game detection before a Steam launch.
    GamesContext& games;
    // Hands the Steam URI to the system's handler for its scheme; never a shell.
    platform::Opener& opener;
    std::chrono::milliseconds report_bound = kLaunchReportBound;
};

// The LaunchOutcome, or the CommandError: bad_server, the gateway's own errors unchanged, session_ended
// (the descriptor request met a 401 that ended the stored session), not_launchable, bad_descriptor,
// internal (detection) or open_failed.
asio::awaitable<Result<LaunchOutcome, CommandError>> launch_server(
    LaunchServices services, std::shared_ptr<session::TokenStore> tokens, std::string server_id,
    std::optional<std::string> locale);

// The command's answer: the LaunchOutcome's JSON or the error.
asio::awaitable<Result<nlohmann::ordered_json, CommandError>> launch_server_command(
    LaunchServices services, std::shared_ptr<session::TokenStore> tokens, std::string server_id,
    std::optional<std::string> locale);

// The not_launchable error of a refused launch: the platform's "/error/message" when it is a text,
// else the default message. An empty text counts as none: it would show the player nothing.
CommandError not_launchable_error(const nlohmann::ordered_json& reply);

}  // namespace velka::games
