#pragma once
// What is installed on this machine: Steam, and the three games the launcher can start.

#include "platform/file_access.hpp"
#include "platform/game_roots.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velka::games {

inline constexpr std::uint32_t kRustAppId = 252490;
inline constexpr std::uint32_t kCs2AppId = 730;

struct DetectedGame {
    std::string game_id;                  // "rust", "cs2" or "minecraft"
    std::optional<std::uint32_t> app_id;  // Steam's app id; none for Minecraft
    // The game's folder, normalised; none when the game is not installed.
    std::optional<std::string> path;

    bool installed() const { return path.has_value(); }
};

struct GameDetection {
    // Steam's root folder, normalised; none when Steam was not found.
    std::optional<std::string> steam_path;
    // Always "rust", "cs2", "minecraft", in that order.
    std::vector<DetectedGame> games;

    bool steam_found() const { return steam_path.has_value(); }

    // {"steamFound", "steamPath", "games": [{"gameId", "appId", "installed", "path"}, ...]}, in that order.
    nlohmann::ordered_json to_json() const;
};

// The first candidate that holds a "steamapps" folder, normalised; candidates that are not absolute
// paths are skipped.
std::optional<std::string> find_steam_root(platform::FileAccess& files,
                                           const std::vector<std::string>& candidates,
                                           platform::PathStyle style);

// Looks at the machine (registry, Steam's files, the Minecraft folder) and reports what it finds.
// Blocking: run on the blocking pool. Never fails: whatever cannot be read counts as absent.
GameDetection scan_games(platform::GameRoots& roots, platform::FileAccess& files);

}  // namespace velka::games
