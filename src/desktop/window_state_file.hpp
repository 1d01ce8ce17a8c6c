#pragma once
// Where the window state is kept and how the file is read and written.
//
// The file is read once at start and written once at exit. Writing replaces it whole: the new content
// goes to a temporary file in the same folder, which is then renamed over the old file, so a crash or a
// full disk in the middle of writing leaves the previous state intact instead of an empty or cut file.

#include "core/result.hpp"
#include "desktop/window_state_json.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velka::desktop {

inline constexpr std::string_view kWindowStateFileName = ".window-state.json";

// A path from UTF-8 text (std::filesystem would read a plain char text in the ANSI code page on Windows).
std::filesystem::path utf8_path(std::string_view text);

// <folder of the user's settings>/<application identifier>/.window-state.json
std::filesystem::path window_state_file(const std::filesystem::path& settings_folder,
                                        std::string_view identifier);

// The user's settings folder on a freedesktop system: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config; nothing without either. `environment` reads one variable.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::filesystem::path> xdg_config_home(const EnvironmentLookup& environment);

// The saved states, oldest first; empty when the file is absent, unreadable, larger than
// kMaxWindowStateFileBytes, or not a valid state file.
WindowStates load_window_states(const std::filesystem::path& file);

// Removes what saves of earlier runs left behind when they were killed between writing their temporary
// file and renaming it: plain files in the file's folder named "<file name>.tmp-" and 12 lower-case
// hexadecimal digits. Nothing else is touched: not the file itself, not links, not other names. For the
// start, before anything of this run saves.
void remove_leftover_temporary_files(const std::filesystem::path& file);

// Creates the folder with its missing parents and replaces the file with `states`.
Result<Ok, std::string> save_window_states(const std::filesystem::path& file, const WindowStates& states);

}  // namespace velka::desktop
