#pragma once
// Steam's key-value text format ("libraryfolders.vdf", "appmanifest_<id>.acf"), read one line at a time:
// every meaningful line holds double-quoted tokens, and braces on lines of their own open and close
// nested blocks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::games {

struct VdfPair {
    std::string key;
    std::string value;
    friend bool operator==(const VdfPair&, const VdfPair&) = default;
};

// Characters with the Unicode White_Space property.
bool is_unicode_white_space(char32_t code_point);

// The text without White_Space characters at either end.
std::string_view trim_white_space(std::string_view text);

// The lines of a text: split at each LF, one CR directly before an LF dropped with it, and the text
// after the last LF a final line when not empty.
std::vector<std::string_view> split_lines(std::string_view text);

// The first two quoted tokens of a line, escapes resolved: inside a token a backslash takes the next
// character literally. Nothing when the line ends inside a token, when anything but white space or a
// quote comes before the second token is complete, or when there are fewer than two tokens.
std::optional<VdfPair> parse_vdf_pair(std::string_view line);

}  // namespace velka::games
