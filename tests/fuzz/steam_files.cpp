// Steam's own files: the VDF line reader, the library folder list and an application manifest, in both
// path styles. Every file the reader asks for holds the input; every folder exists. What the readers
// accept, written back the way Steam writes it (a pair as two quoted tokens, the libraries as numbered
// blocks with a "path" key), reads back the same.
#include "formats/path_text.hpp"
#include "formats/steam_library.hpp"
#include "formats/vdf.hpp"
#include "fuzz_check.hpp"

#include <algorithm>
#include <string>

using velka::fuzz::require;
namespace games = velka::games;
using velka::platform::PathStyle;

namespace {

class InputFiles final : public velka::platform::FileAccess {
  public:
    explicit InputFiles(std::string_view content) : content_(content) {}
    bool is_directory(const std::string&) override { return true; }
    bool is_file(const std::string&) override { return true; }
    // Like the real back-ends: a file over the reader's cap counts as unreadable.
    std::optional<std::string> read_file(const std::string&, std::size_t max_bytes) override {
        if (content_.size() > max_bytes) return std::nullopt;
        return std::string(content_);
    }

  private:
    std::string_view content_;
};

// A token as Steam writes it: in double quotes, with a backslash before every quote and backslash.
std::string quoted(std::string_view token) {
    std::string text = "\"";
    for (const char c : token) {
        if (c == '"' || c == '\\') text.push_back('\\');
        text.push_back(c);
    }
    return text + "\"";
}

// The libraries after the root as a library list in the numbered-block layout.
std::string library_list(const std::vector<std::string>& libraries) {
    std::string text = "\"libraryfolders\"\n{\n";
    for (std::size_t i = 1; i < libraries.size(); ++i) {
        text += "\t" + quoted(std::to_string(i)) + "\n\t{\n";
        text += "\t\t\"path\"\t\t" + quoted(libraries[i]) + "\n";
        text += "\t\t\"apps\"\n\t\t{\n\t\t\t\"730\"\t\t\"1\"\n\t\t}\n\t}\n";
    }
    return text + "}\n";
}

void check_libraries(std::string_view text, const std::string& root, PathStyle style) {
    InputFiles files(text);
    const auto libraries = games::steam_library_folders(files, root, style);
    require(!libraries.empty() && libraries.front() == root, "the root comes first");
    std::vector<std::string> keys;
    for (const auto& library : libraries) {
        require(games::is_absolute_path(library, style), "every library is an absolute path");
        require(games::normalize_path(library, style) == library, "every library is normalised");
        keys.push_back(games::path_compare_key(library, style));
    }
    std::sort(keys.begin(), keys.end());
    require(std::adjacent_find(keys.begin(), keys.end()) == keys.end(), "no library twice");

    const std::string written = library_list(libraries);
    InputFiles written_files(written);
    require(games::steam_library_folders(written_files, root, style) == libraries,
            "the libraries written back as a list read the same");

    if (const auto folder = games::find_steam_app(files, libraries, 730, style)) {
        require(folder->starts_with(libraries.front()) || libraries.size() > 1, "the app is in a library");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    for (const auto line : games::split_lines(text)) {
        require(line.find('\n') == std::string_view::npos, "a line holds no LF");
        if (const auto pair = games::parse_vdf_pair(line)) {
            require(games::parse_vdf_pair(quoted(pair->key) + "\t\t" + quoted(pair->value)) == pair,
                    "a pair written back reads the same");
        }
        const auto trimmed = games::trim_white_space(line);
        require(games::trim_white_space(trimmed) == trimmed, "trimming is idempotent");
    }
    check_libraries(text, "/home/player/.steam/steam", PathStyle::posix);
    check_libraries(text, "C:\\Program Files (x86)\\Steam", PathStyle::windows);
    if (const auto flags = games::parse_state_flags(text)) {
        require(games::parse_state_flags(std::to_string(*flags)) == flags, "state flags re-read");
    }
    return 0;
}
