#pragma once
// Game detection as the commands use it: off the async workers, on the blocking pool.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "games/game_detection.hpp"
#include "games/games_context.hpp"

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

namespace velka::games {

// scan_games on the blocking pool; "internal" when that task does not complete.
asio::awaitable<Result<GameDetection, CommandError>> run_detection(GamesContext& context);

// The detect_games command: the GameDetection JSON, or run_detection's error.
asio::awaitable<Result<nlohmann::ordered_json, CommandError>> detect_games(GamesContext& context);

}  // namespace velka::games
