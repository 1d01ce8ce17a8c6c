#include "desktop/window_state_file.hpp"

#include <fstream>
#include <random>
#include <system_error>

namespace velka::desktop {

namespace {

// A state file holds a few hundred bytes per window; anything much larger is not one.
constexpr std::uintmax_t kMaxStateFileBytes = 1024 * 1024;

std::string random_suffix() {
    std::random_device entropy;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string suffix;
    for (int i = 0; i < 12; ++i) suffix += "0123456789abcdef"[digit(entropy)];
    return suffix;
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
    if (!std::filesystem::is_regular_file(file, error)) return {};
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxStateFileBytes) return {};
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return {};
    return parse_window_states(text).value_or(WindowStates{});
}

Result<Ok, std::string> save_window_states(const std::filesystem::path& file, const WindowStates& states) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return fail("cannot create the folder " + path_text(file.parent_path()) + ": " + error.message());

    std::filesystem::path temporary = file;
    temporary += utf8_path(".tmp-" + random_suffix());
    const std::string content = serialize_window_states(states);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return fail("cannot write " + path_text(temporary));
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        const std::string why = error.message();
        std::filesystem::remove(temporary, error);
        return fail("cannot replace " + path_text(file) + ": " + why);
    }
    return Ok{};
}

}  // namespace velka::desktop
