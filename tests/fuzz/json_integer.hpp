#pragma once
// A JSON number text read as an integer by the fuzz targets themselves, so that a reader's numbers can be
// held against what the text writes.

#include <cstdint>
#include <optional>
#include <string_view>

namespace velka::fuzz {

struct IntegerText {
    bool negative = false;  // written with a minus sign, "-0" included
    // Capped at kIntegerCap: every range the readers allow lies far inside it.
    std::uint64_t magnitude = 0;
};

inline constexpr std::uint64_t kIntegerCap = std::uint64_t{1} << 40;

// An optional minus sign and digits, with JSON white space around them; nothing for any other text (a
// fraction, an exponent, a string, a leading "+").
inline std::optional<IntegerText> json_integer_text(std::string_view text) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    IntegerText integer;
    if (!text.empty() && text.front() == '-') {
        integer.negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        integer.magnitude = integer.magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (integer.magnitude > kIntegerCap) integer.magnitude = kIntegerCap;
    }
    return integer;
}

}  // namespace velka::fuzz
