/*
 * Builds and reads the hand-over payload. Encoding joins repaired UTF-8 parts with 0x00. Decoding
 * repairs the bytes and splits them on the separator of their format.
 */
#include "desktop/handover_message.hpp"

#include "desktop/valid_utf8.hpp"

namespace velka::desktop {

namespace {

// Example: "dir\0a\0\0b" gives working directory "dir" and arguments "a", "", "b". Text without a
// separator is all working directory with no arguments. A trailing separator adds a final empty
// argument.
Handover split(std::string_view text, char separator) {
    Handover handover;
    std::size_t end = text.find(separator);
    handover.working_directory = std::string(text.substr(0, end));
    while (end != std::string_view::npos) {
        const std::size_t start = end + 1;
        end = text.find(separator, start);
        handover.arguments.emplace_back(
            text.substr(start, end == std::string_view::npos ? end : end - start));
    }
    return handover;
}

}  // namespace

std::string encode_handover(std::string_view working_directory, const std::vector<std::string>& arguments) {
    std::string payload = to_valid_utf8(working_directory);
    for (const std::string& argument : arguments) {
        payload += '\0';
        payload += to_valid_utf8(argument);
    }
    return payload;
}

std::optional<Handover> decode_handover(std::uint64_t format, std::string_view data) {
    if (format == kHandoverFormat) return split(to_valid_utf8(data), '\0');
    // Legacy data is cut at its first 0x00 before repair, so whatever follows is ignored.
    if (format == kLegacyHandoverFormat) return split(to_valid_utf8(data.substr(0, data.find('\0'))), '|');
    return std::nullopt;
}

}  // namespace velka::desktop
