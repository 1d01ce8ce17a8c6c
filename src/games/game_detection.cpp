/*
 * Finds Steam's root folder and the folders of Rust, CS2 and Minecraft, and renders what it finds
 * as ordered JSON. scan_games finds the Steam root first, then its library folders, then looks up
 * each Steam game in those libraries. Minecraft comes from its own folder. Whatever is missing
 * becomes a null value, not an error.
 */
#include "games/game_detection.hpp"

#include "formats/path_text.hpp"
#include "formats/steam_library.hpp"

namespace velka::games {

nlohmann::ordered_json GameDetection::to_json() const {
    // Starting from array() makes an empty list serialise as [] and not as null.
    nlohmann::ordered_json games_json = nlohmann::ordered_json::array();
    for (const DetectedGame& game : games) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["gameId"] = game.game_id;
        // An absent value is written as null, so every entry carries all four keys in insertion
        // order.
        entry["appId"] = game.app_id ? nlohmann::ordered_json(*game.app_id) : nlohmann::ordered_json(nullptr);
        entry["installed"] = game.installed();
        entry["path"] = game.path ? nlohmann::ordered_json(*game.path) : nlohmann::ordered_json(nullptr);
        games_json.push_back(std::move(entry));
    }
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    result["steamFound"] = steam_found();
    result["steamPath"] = steam_path ? nlohmann::ordered_json(*steam_path) : nlohmann::ordered_json(nullptr);
    result["games"] = std::move(games_json);
    return result;
}

std::optional<std::string> find_steam_root(platform::FileAccess& files,
                                           const std::vector<std::string>& candidates,
                                           platform::PathStyle style) {
    // The first matching candidate wins, so the order of the candidates is their priority.
    for (const std::string& candidate : candidates) {
        // The candidate is tested as read and reported normalised. An empty or relative text (a bare
        // "C:" included, although it normalises to "C:\") would be tested against whatever the working
        // directory is, and the root reported would not be the folder that was tested.
        if (!is_absolute_path(candidate, style)) continue;
        if (files.is_directory(join_path(candidate, "steamapps", style)))
            return normalize_path(candidate, style);
    }
    return std::nullopt;
}

namespace {

std::optional<std::string> find_minecraft(platform::GameRoots& roots, platform::FileAccess& files,
                                          platform::PathStyle style) {
    const std::optional<std::string> folder = roots.minecraft_folder();
    // No configured folder, or one that is not a directory, both report Minecraft as not
    // installed.
    if (!folder || !files.is_directory(*folder)) return std::nullopt;
    return normalize_path(*folder, style);
}

// Passes an absent path through unchanged and normalises a present one.
std::optional<std::string> normalized(std::optional<std::string> path, platform::PathStyle style) {
    if (!path) return std::nullopt;
    return normalize_path(*path, style);
}

}  // namespace

GameDetection scan_games(platform::GameRoots& roots, platform::FileAccess& files) {
    const platform::PathStyle style = roots.path_style();
    GameDetection detection;
    detection.steam_path = find_steam_root(files, roots.steam_root_candidates(), style);

    std::vector<std::string> libraries;
    // Without a Steam root the library list stays empty.
    if (detection.steam_path) libraries = steam_library_folders(files, *detection.steam_path, style);

    // The order of these pushes is the "rust", "cs2", "minecraft" order the JSON promises.
    detection.games.push_back(
        {"rust", kRustAppId, normalized(find_steam_app(files, libraries, kRustAppId, style), style)});
    detection.games.push_back(
        {"cs2", kCs2AppId, normalized(find_steam_app(files, libraries, kCs2AppId, style), style)});
    // Minecraft has no app id, so its "appId" serialises as null.
    detection.games.push_back({"minecraft", std::nullopt, find_minecraft(roots, files, style)});
    return detection;
}

}  // namespace velka::games
