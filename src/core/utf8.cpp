/*
 * Decodes and encodes UTF-8 one character at a time. is_valid walks the text with decode_at and
 * stops at the first ill-formed unit. append writes a code point back in its shortest form.
 */
#include "core/utf8.hpp"

namespace velka::utf8 {

namespace {

constexpr bool is_continuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

}  // namespace

Decoded decode_at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // Any failure consumes only the lead byte, so the caller resumes at the very next byte.
    const Decoded invalid{lead, 1, false};
    if (lead < 0x80U) return {lead, 1, true};

    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 are excluded because they could only start overlong two-byte forms. F5 and above
    // would exceed U+10FFFF, and 80..BF are continuation bytes.
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2;
        value = lead & 0x1FU;
        minimum = 0x80;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3;
        value = lead & 0x0FU;
        minimum = 0x800;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4;
        value = lead & 0x07U;
        minimum = 0x10000;
    } else {
        return invalid;
    }
    // A sequence cut by the end of the text is ill-formed, not read past the end.
    if (text.size() - at < length) return invalid;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(byte)) return invalid;
        value = (value << 6) | (byte & 0x3FU);
    }
    // Example: E0 80 80 decodes to 0, below the 0x800 minimum, so it is overlong. ED A0 80 decodes
    // to 0xD800, a surrogate.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return invalid;
    return {value, length, true};
}

bool is_valid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decode_at(text, at);
        if (!decoded.valid) return false;
        at += decoded.length;
    }
    return true;
}

// Example: U+00E9 is below 0x800, giving 0xC0|3 = 0xC3 and then 0x80|0x29 = 0xA9.
void append(std::string& out, char32_t code_point) {
    const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (code_point < 0x80) {
        put(code_point);
    } else if (code_point < 0x800) {
        put(0xC0 | (code_point >> 6));
        put(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        put(0xE0 | (code_point >> 12));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    } else {
        put(0xF0 | (code_point >> 18));
        put(0x80 | ((code_point >> 12) & 0x3F));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    }
}

}  // namespace velka::utf8
