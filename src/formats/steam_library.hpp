#pragma once
// Steam's own files about where games are installed: the library folder list in the root's
// "steamapps" folder, and each game's application manifest in a library's "steamapps" folder.
// Blocking (file reads): run on the blocking pool.

#include "platform/file_access.hpp"
#include "platform/path_style.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::games {

// Steam's library list and app manifests are a few KiB; a larger file is no file of Steam's, and is not
// read (a stray or hostile file must not fill the memory).
inline constexpr std::size_t kMaxSteamFileBytes = 4 * 1024 * 1024;

// The whole file as UTF-8 text; nothing when it cannot be read, holds more than kMaxSteamFileBytes, or
// is not valid UTF-8.
std::optional<std::string> read_text_file(platform::FileAccess& files, const std::string& path);

// The Steam root first, then every further library that "libraryfolders.vdf" lists, normalised, each
// once (compared after normalising, ignoring letter case on Windows). Entries that are not absolute
// paths are left out. Never fails: an unreadable list gives the root alone.
std::vector<std::string> steam_library_folders(platform::FileAccess& files, const std::string& root,
                                               platform::PathStyle style);

// The "StateFlags" value of a manifest: an optional '+' and decimal digits, at most 4294967295.
std::optional<std::uint32_t> parse_state_flags(std::string_view value);

// The install folder of the app in the first library that holds it fully installed
// ("steamapps\common\<installdir>" an existing directory); nothing when none does.
std::optional<std::string> find_steam_app(platform::FileAccess& files,
                                          const std::vector<std::string>& libraries, std::uint32_t app_id,
                                          platform::PathStyle style);

}  // namespace velka::games
