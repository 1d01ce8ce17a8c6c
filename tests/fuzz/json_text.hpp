#pragma once
// What a JSON text says, read here by hand and apart from the readers under test: its nesting depth and
// the texts of its strings. Both assume the text has been accepted as JSON (apart from numbers too large
// for a double), so a string always ends and an escape is always complete.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::fuzz {

// The deepest nesting of arrays and objects; brackets inside strings do not count.
inline std::size_t json_nesting_depth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (in_string) {
            if (c == '\\') {
                ++at;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

namespace detail {

inline std::optional<std::uint32_t> hex4(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

inline void append_utf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The string whose body (between the quotes) is `body`; nothing for an escape that names no character
// (a lone surrogate), which an accepted text never holds.
inline std::optional<std::string> unescape(std::string_view body) {
    std::string out;
    for (std::size_t at = 0; at < body.size(); ++at) {
        if (body[at] != '\\') {
            out += body[at];
            continue;
        }
        if (++at == body.size()) return std::nullopt;
        switch (body[at]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto unit = hex4(body, at + 1);
                if (!unit) return std::nullopt;
                at += 4;
                std::uint32_t point = *unit;
                if (point >= 0xDC00 && point <= 0xDFFF) return std::nullopt;
                if (point >= 0xD800 && point <= 0xDBFF) {
                    if (at + 2 >= body.size() || body[at + 1] != '\\' || body[at + 2] != 'u')
                        return std::nullopt;
                    const auto low = hex4(body, at + 3);
                    if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                    at += 6;
                    point = 0x10000 + ((point - 0xD800) << 10) + (*low - 0xDC00);
                }
                append_utf8(out, point);
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

}  // namespace detail

// Every string of the text, keys included, unescaped, in text order.
inline std::vector<std::string> json_strings(std::string_view text) {
    std::vector<std::string> strings;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '"') continue;
        const std::size_t begin = at + 1;
        for (at = begin; at < text.size() && text[at] != '"'; ++at) {
            if (text[at] == '\\') ++at;
        }
        if (at >= text.size()) break;
        if (auto string = detail::unescape(text.substr(begin, at - begin)))
            strings.push_back(std::move(*string));
    }
    return strings;
}

}  // namespace velka::fuzz
