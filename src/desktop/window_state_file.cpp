/*
 * Locates, reads and writes the window-state file. Loading turns every failure into an empty list
 * rather than an error. Saving serializes the states into a randomly named temporary file beside
 * the target, then renames it over the target. remove_leftover_temporary_files recognises those
 * temporary names by the same prefix and 12-digit suffix, and deletes the plain files a killed
 * save left.
 */
#include "desktop/window_state_file.hpp"

#include <fstream>
#include <random>
#include <system_error>

namespace velka::desktop {

namespace {

// A save writes "<file name>.tmp-" and this many lower-case hexadecimal digits, then renames it.
constexpr std::size_t kTemporarySuffixDigits = 12;
constexpr std::string_view kHexDigits = "0123456789abcdef";

// Each of the 12 hexadecimal digits is drawn from random_device.
std::string random_suffix() {
    std::random_device entropy;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporarySuffixDigits; ++i) suffix += kHexDigits[digit(entropy)];
    return suffix;
}

// Only the file name is used, e.g. ".window-state.json.tmp-", and save_window_states places the
// temporary in the target's own folder.
std::string temporary_prefix(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end()) + ".tmp-";
}

// Needs the prefix plus exactly 12 characters from kHexDigits. Upper-case digits or a longer
// suffix do not match, and such files are left alone.
bool is_temporary_name(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return false;
    const std::string_view suffix = name.substr(prefix.size());
    return suffix.size() == kTemporarySuffixDigits &&
           suffix.find_first_not_of(kHexDigits) == std::string_view::npos;
}

// UTF-8 on every system; path::string() may throw on Windows for names outside the ANSI code page.
std::string path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::filesystem::path utf8_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path window_state_file(const std::filesystem::path& settings_folder,
                                        std::string_view identifier) {
    return settings_folder / utf8_path(identifier) / utf8_path(kWindowStateFileName);
}

std::optional<std::filesystem::path> xdg_config_home(const EnvironmentLookup& environment) {
    // An empty or relative value falls through to HOME, and a relative HOME gives nothing.
    if (auto config = environment("XDG_CONFIG_HOME"); config && !config->empty() && config->front() == '/') {
        return utf8_path(*config);
    }
    if (auto home = environment("HOME"); home && !home->empty() && home->front() == '/') {
        return utf8_path(*home) / ".config";
    }
    return std::nullopt;
}

WindowStates load_window_states(const std::filesystem::path& file) {
    std::error_code error;
    // A missing file, a folder or a failed status check all give an empty list.
    if (!std::filesystem::is_regular_file(file, error)) return {};
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (error || size > kMaxWindowStateFileBytes) return {};
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that shrank after its size was taken makes read fail, which also gives an empty list.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return {};
    return parse_window_states(text).value_or(WindowStates{});
}

Result<Ok, std::string> save_window_states(const std::filesystem::path& file, const WindowStates& states) {
    std::error_code error;
    // An existing folder is not an error here.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return fail("cannot create the folder " + path_text(file.parent_path()) + ": " + error.message());

    const std::filesystem::path temporary =
        file.parent_path() / utf8_path(temporary_prefix(file) + random_suffix());
    const std::string content = serialize_window_states(states);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        // close flushes the stream, so a failed write, a full disk included, shows in the stream
        // state here. The partial temporary is then removed.
        if (!out) {
            std::filesystem::remove(temporary, error);
            return fail("cannot write " + path_text(temporary));
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // The message is taken first because remove reuses error and would overwrite it.
        const std::string why = error.message();
        std::filesystem::remove(temporary, error);
        return fail("cannot replace " + path_text(file) + ": " + why);
    }
    return Ok{};
}

void remove_leftover_temporary_files(const std::filesystem::path& file) {
    const std::string prefix = temporary_prefix(file);
    std::error_code error;
    std::filesystem::directory_iterator entries(file.parent_path(), error);
    if (error) return;
    // An error in opening or advancing the listing ends the sweep quietly.
    for (const auto end = std::filesystem::directory_iterator(); entries != end; entries.increment(error)) {
        if (error) return;
        const std::u8string name = entries->path().filename().u8string();
        if (!is_temporary_name(std::string(name.begin(), name.end()), prefix)) continue;
        // Only a plain file can be a save's leftover: a link of that name is not ours, nor is a folder.
        // The link itself is looked at, never what it points to.
        std::error_code status_error;
        // A status error leaves the type other than regular, so that entry is skipped.
        if (entries->symlink_status(status_error).type() != std::filesystem::file_type::regular) continue;
        std::error_code ignored;
        // A failed removal is ignored, so one stuck file does not stop the rest.
        std::filesystem::remove(entries->path(), ignored);
    }
}

}  // namespace velka::desktop
