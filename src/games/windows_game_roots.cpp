/*
 * Supplies the Windows search locations for Steam and the .minecraft folder, reading through
 * injected registry and known-folder services so the rules run without Windows.
 */
#include "games/windows_game_roots.hpp"

#include "formats/path_text.hpp"
#include "games/registry_text.hpp"

#include <string_view>

namespace velka::games {

namespace {

// One registry value to read: the hive, the key path and the value name.
struct RegistryLocation {
    platform::RegistryRoot root;
    std::string_view key;
    std::string_view name;
};

// The 64-bit process reads its native view; Steam's 32-bit installer writes under WOW6432Node, which
// is therefore named explicitly.
constexpr RegistryLocation kSteamLocations[] = {
    {platform::RegistryRoot::current_user, "Software\\Valve\\Steam", "SteamPath"},
    {platform::RegistryRoot::local_machine, "SOFTWARE\\WOW6432Node\\Valve\\Steam", "InstallPath"},
    {platform::RegistryRoot::local_machine, "SOFTWARE\\Valve\\Steam", "InstallPath"},
};

// Appended after any registry hits, so the candidate list is never empty, even when no key is
// readable.
constexpr std::string_view kDefaultSteamFolder = "C:\\Program Files (x86)\\Steam";

}  // namespace

std::vector<std::string> WindowsGameRoots::steam_root_candidates() {
    std::vector<std::string> candidates;
    for (const RegistryLocation& location : kSteamLocations) {
        // Order follows kSteamLocations; unreadable values are skipped and equal paths are kept
        // twice.
        if (auto text = read_registry_text(registry_, location.root, location.key, location.name)) {
            candidates.push_back(std::move(*text));
        }
    }
    candidates.emplace_back(kDefaultSteamFolder);
    return candidates;
}

std::optional<std::string> WindowsGameRoots::minecraft_folder() {
    const std::optional<std::string> roaming = known_folders_.roaming_app_data();
    // No roaming folder means no result; the joined path is not checked for existence here.
    if (!roaming) return std::nullopt;
    return join_path(*roaming, ".minecraft", platform::PathStyle::windows);
}

}  // namespace velka::games
