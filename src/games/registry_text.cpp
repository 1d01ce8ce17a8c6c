/*
 * Decodes registry text values from raw UTF-16LE bytes to UTF-8: byte pairs become code units,
 * surrogate pairs combine into code points, and the value type decides how NULs are handled.
 * read_registry_text only adds the registry read in front.
 */
#include "games/registry_text.hpp"

#include "core/utf8.hpp"

#include <vector>

namespace velka::games {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::vector<char32_t> decode_utf16le(const std::vector<std::uint8_t>& bytes) {
    std::vector<char16_t> units;
    units.reserve(bytes.size() / 2);
    // The i + 1 bound stops before a lone last byte, so 5 bytes yield 2 units.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Little-endian: bytes 0x41, 0x00 give unit 0x0041.
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    std::vector<char32_t> code_points;
    code_points.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // Example: units 0xD83D, 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both
        // units are consumed.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code_points.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                  (static_cast<char32_t>(units[i + 1]) - 0xDC00));
            ++i;
        } else if (high || low) {
            code_points.push_back(kReplacement);
        } else {
            code_points.push_back(unit);
        }
    }
    return code_points;
}

}  // namespace

std::optional<std::string> decode_registry_text(const platform::RegistryValue& value) {
    namespace type = platform::registry_type;
    if (value.type != type::kString && value.type != type::kExpandString &&
        value.type != type::kMultiString) {
        return std::nullopt;
    }
    std::vector<char32_t> code_points = decode_utf16le(value.data);
    while (!code_points.empty() && code_points.back() == 0) code_points.pop_back();

    std::string text;
    text.reserve(code_points.size());
    for (char32_t c : code_points) {
        // Trailing NULs are already gone, so a multi-string "a\0b\0\0" decodes to "a\nb"; in the
        // other two types an interior NUL is passed on unchanged.
        if (c == 0 && value.type == type::kMultiString) c = U'\n';
        utf8::append(text, c);
    }
    return text;
}

std::optional<std::string> read_registry_text(platform::Registry& registry, platform::RegistryRoot root,
                                              std::string_view key, std::string_view name) {
    // A missing key or value yields nothing before any decoding.
    const std::optional<platform::RegistryValue> value = registry.read_value(root, key, name);
    if (!value) return std::nullopt;
    return decode_registry_text(*value);
}

}  // namespace velka::games
