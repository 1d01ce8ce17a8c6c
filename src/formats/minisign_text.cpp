/*
 * Unwraps base64 into UTF-8 text and cuts it into lines at LF until the requested count is
 * reached; anything after that many lines is never read.
 */
#include "formats/minisign_text.hpp"

#include "core/utf8.hpp"
#include "formats/base64.hpp"
#include "formats/bytes.hpp"

namespace velka::update {

std::optional<std::vector<std::string>> decode_minisign_lines(std::string_view base64_text,
                                                              std::size_t line_count) {
    const auto bytes = net::decode_base64(base64_text);
    if (!bytes) return std::nullopt;
    std::string_view text = as_text(*bytes);
    if (!utf8::is_valid(text)) return std::nullopt;

    std::vector<std::string> lines;
    while (lines.size() < line_count) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) {
            // The last line may lack its LF; an empty rest is no line at all.
            if (text.empty()) break;
            lines.emplace_back(text);
            break;
        }
        auto line = text.substr(0, end);
        // Only a CR right before an LF is dropped, so a last line with no LF keeps a trailing CR.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(end + 1);
    }
    // For example, "a\nb\n" asked for three lines yields two, so nothing is returned.
    if (lines.size() < line_count) return std::nullopt;
    return lines;
}

}  // namespace velka::update
