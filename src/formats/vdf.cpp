#include "formats/vdf.hpp"

#include "core/utf8.hpp"

namespace velka::games {

bool is_unicode_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

namespace {

bool white_space_at(std::string_view text, std::size_t at, std::size_t& length) {
    const utf8::Decoded decoded = utf8::decode_at(text, at);
    length = decoded.length;
    return decoded.valid && is_unicode_white_space(decoded.code_point);
}

// The start of the last white-space character, when the text ends with one.
std::optional<std::size_t> trailing_white_space_start(std::string_view text) {
    // A character is at most 4 bytes; try each possible start.
    for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
        const std::size_t at = text.size() - back;
        std::size_t length = 0;
        if (white_space_at(text, at, length) && length == back) return at;
    }
    return std::nullopt;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    std::size_t length = 0;
    while (!text.empty() && white_space_at(text, 0, length)) text.remove_prefix(length);
    while (const auto start = trailing_white_space_start(text)) text = text.substr(0, *start);
    return text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<VdfPair> parse_vdf_pair(std::string_view line) {
    line = trim_white_space(line);
    std::string tokens[2];
    int complete = 0;
    std::size_t at = 0;
    while (complete < 2) {
        if (at == line.size()) return std::nullopt;
        if (line[at] != '"') {
            std::size_t length = 0;
            if (!white_space_at(line, at, length)) return std::nullopt;
            at += length;
            continue;
        }
        // Inside a token. A backslash takes the next byte whatever it is; the bytes of a multi-byte
        // character that follow can never be a quote or a backslash, so they are copied as they come.
        std::string& token = tokens[complete];
        ++at;
        for (;;) {
            if (at == line.size()) return std::nullopt;
            const char c = line[at++];
            if (c == '"') break;
            if (c == '\\') {
                if (at == line.size()) return std::nullopt;
                token.push_back(line[at++]);
            } else {
                token.push_back(c);
            }
        }
        ++complete;
    }
    return VdfPair{std::move(tokens[0]), std::move(tokens[1])};
}

}  // namespace velka::games
