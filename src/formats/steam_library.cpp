/*
 * Reads Steam's library list and app manifests line by line as VDF key-value pairs.
 * steam_library_folders tracks the brace depth itself to tell the two list layouts apart. It keeps
 * each normalised absolute path once, by its comparison key, in a set hashed with a keyed hash.
 * find_steam_app walks those libraries in order and reads each app manifest for its install folder
 * and state flags. It returns the first existing folder of a fully installed copy. File reads go
 * through read_text_file, which caps the size and requires valid UTF-8.
 */
#include "formats/steam_library.hpp"

#include "core/ascii_case.hpp"
#include "core/utf8.hpp"
#include "formats/keyed_hash.hpp"
#include "formats/path_text.hpp"
#include "formats/vdf.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace velka::games {

namespace {

// Steam sets this bit of "StateFlags" once an app is fully installed.
constexpr std::uint32_t kFullyInstalled = 4;

bool is_ascii_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Both layouts Steam has used: numbered blocks holding a "path" key, and numbered keys on the first
// level whose values are the paths. Numeric keys further down (a library's app list) name no library.
bool names_library(const VdfPair& pair, int depth) {
    if (pair.value.empty()) return false;
    // Example: at depth 1, a numeric key with a path value names a library; inside a library's app
    // list at depth 3, a key such as "730" does not. A "path" key counts at any depth, and any key
    // with an empty value names nothing.
    return ascii::equals_ignoring_case(pair.key, "path") || (depth == 1 && is_ascii_digits(pair.key));
}

// An installdir is one folder name inside "common": anything that could lead elsewhere is refused.
bool is_acceptable_installdir(std::string_view value) {
    // Separators of both styles and ':' are refused whatever the platform, so "..\x" or "C:foo" is
    // not taken.
    return !value.empty() && value != "." && value != ".." &&
           value.find_first_of("/\\:") == std::string_view::npos;
}

struct ManifestFacts {
    std::optional<std::string> installdir;
    std::optional<std::uint32_t> state_flags;
};

ManifestFacts read_manifest(std::string_view text) {
    ManifestFacts facts;
    // A later stateflags line overwrites an earlier one, even with nothing when it cannot be
    // parsed. An unacceptable installdir is skipped and leaves any earlier value in place. Keys
    // match ignoring letter case.
    for (std::string_view line : split_lines(text)) {
        std::optional<VdfPair> pair = parse_vdf_pair(line);
        if (!pair) continue;
        if (ascii::equals_ignoring_case(pair->key, "installdir")) {
            if (is_acceptable_installdir(pair->value)) facts.installdir = std::move(pair->value);
        } else if (ascii::equals_ignoring_case(pair->key, "stateflags")) {
            facts.state_flags = parse_state_flags(pair->value);
        }
    }
    return facts;
}

}  // namespace

std::optional<std::string> read_text_file(platform::FileAccess& files, const std::string& path) {
    std::optional<std::string> content = files.read_file(path, kMaxSteamFileBytes);
    if (!content || !utf8::is_valid(*content)) return std::nullopt;
    return content;
}

std::vector<std::string> steam_library_folders(platform::FileAccess& files, const std::string& root,
                                               platform::PathStyle style) {
    // The root is listed first and its key goes into the set first, so a list entry naming the
    // root again is dropped.
    std::vector<std::string> libraries{root};
    // The list is a file on disk that others write: its paths must not be able to aim at one bucket.
    std::unordered_set<std::string, net::KeyedHash> keys{path_compare_key(root, style)};

    const std::string list_path = join_path(join_path(root, "steamapps", style), "libraryfolders.vdf", style);
    const std::optional<std::string> text = read_text_file(files, list_path);
    if (!text) return libraries;

    int depth = 0;
    for (std::string_view raw_line : split_lines(*text)) {
        const std::string_view line = trim_white_space(raw_line);
        if (!line.empty() && line.front() == '{') {
            ++depth;
            continue;
        }
        if (!line.empty() && line.front() == '}') {
            // Extra closing braces are ignored, so depth never goes negative.
            if (depth > 0) --depth;
            continue;
        }
        const std::optional<VdfPair> pair = parse_vdf_pair(line);
        if (!pair || !names_library(*pair, depth)) continue;

        std::string library = normalize_path(pair->value, style);
        if (!is_absolute_path(library, style)) continue;
        // Entries are compared by key, so two spellings with the same key keep only the first.
        if (!keys.insert(path_compare_key(library, style)).second) continue;
        libraries.push_back(std::move(library));
    }
    return libraries;
}

std::optional<std::uint32_t> parse_state_flags(std::string_view value) {
    // Example: "+4" reads as 4, while "-4", "" and "+" fail the digit check.
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    if (!is_ascii_digits(value)) return std::nullopt;
    std::uint64_t number = 0;
    for (char c : value) {
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps the number below 2^32 before the next multiply, so it
        // cannot overflow 64 bits. 4294967296 is refused at its last digit.
        if (number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

std::optional<std::string> find_steam_app(platform::FileAccess& files,
                                          const std::vector<std::string>& libraries, std::uint32_t app_id,
                                          platform::PathStyle style) {
    // app_id is written in decimal: 730 gives "appmanifest_730.acf".
    const std::string manifest_name = "appmanifest_" + std::to_string(app_id) + ".acf";
    for (const std::string& library : libraries) {
        const std::string steamapps = join_path(library, "steamapps", style);
        const std::string manifest = join_path(steamapps, manifest_name, style);
        if (!files.is_file(manifest)) continue;

        // An unreadable manifest is read as empty text, which gives no installdir, so that library
        // is skipped below.
        const ManifestFacts facts = read_manifest(read_text_file(files, manifest).value_or(std::string()));
        // A missing StateFlags does not rule a library out; only a value without bit 4 does. For
        // example, 6 passes and 2 is skipped.
        if (facts.state_flags && (*facts.state_flags & kFullyInstalled) == 0) continue;
        if (!facts.installdir) continue;

        std::string folder = join_path(join_path(steamapps, "common", style), *facts.installdir, style);
        // If the named folder does not exist, the search goes on to the next library.
        if (files.is_directory(folder)) return folder;
    }
    return std::nullopt;
}

}  // namespace velka::games
