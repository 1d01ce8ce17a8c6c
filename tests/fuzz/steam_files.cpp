// Steam's own files: the VDF line reader, the library folder list and an application manifest, in both
// path styles. Every file the reader asks for holds the input; every folder exists.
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

    if (const auto folder = games::find_steam_app(files, libraries, 730, style)) {
        require(folder->starts_with(libraries.front()) || libraries.size() > 1, "the app is in a library");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    for (const auto line : games::split_lines(text)) {
        require(line.find('\n') == std::string_view::npos, "a line holds no LF");
        (void)games::parse_vdf_pair(line);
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
