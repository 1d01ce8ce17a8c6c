#pragma once
// ASCII case folding for the protocol texts that are case-blind by rule (URL schemes, host names,
// percent-escapes, hexadecimal digits). Bytes outside A-Z, UTF-8 included, are left as they are.

#include <algorithm>
#include <string>
#include <string_view>

namespace velka::ascii {

constexpr char to_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string to_lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return to_lower(c); });
    return out;
}

constexpr bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return to_lower(x) == to_lower(y); });
}

}  // namespace velka::ascii
