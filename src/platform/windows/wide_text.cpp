/*
 * Converts between UTF-8 and the UTF-16 that Windows APIs take, splitting code points above U+FFFF
 * into surrogate pairs one way and joining valid pairs the other way.
 */
#include "platform/windows/wide_text.hpp"

#include "core/utf8.hpp"

namespace velka::platform::windows {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::optional<std::wstring> to_wide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const velka::utf8::Decoded decoded = velka::utf8::decode_at(text, i);
        // A NUL would end the text early for every Windows API that takes it.
        if (!decoded.valid || decoded.code_point == 0) return std::nullopt;
        const char32_t cp = decoded.code_point;
        // For U+1F600, v is 0xF600, giving 0xD800 + 0x3D = 0xD83D, then 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            wide += static_cast<wchar_t>(0xD800 + (v >> 10));
            wide += static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(cp);
        }
        i += decoded.length;
    }
    return wide;
}

std::string to_utf8(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // Going through char16_t keeps each unit within 0 to 0xFFFF, whatever the width of
        // wchar_t.
        const auto unit = static_cast<char32_t>(static_cast<char16_t>(wide[i]));
        if (is_high_surrogate(unit) && i + 1 < wide.size()) {
            const auto next = static_cast<char32_t>(static_cast<char16_t>(wide[i + 1]));
            if (is_low_surrogate(next)) {
                velka::utf8::append(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // A high surrogate without a following low one, or a lone low one, reaches here and
        // becomes U+FFFD.
        velka::utf8::append(out, is_high_surrogate(unit) || is_low_surrogate(unit) ? kReplacement : unit);
    }
    return out;
}

}  // namespace velka::platform::windows
