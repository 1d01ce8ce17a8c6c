#pragma once
// Strict UTF-8 (RFC 3629) by character: game detection scans Steam's files and registry texts with it,
// the updater checks its key and signature files, the credential record converts secrets to UTF-16.

#include <cstddef>
#include <string>
#include <string_view>

namespace velka::utf8 {

struct Decoded {
    char32_t code_point;
    std::size_t length;  // bytes taken from the input, at least 1
    bool valid;          // false: an ill-formed byte, taken alone; `code_point` then holds that byte
};

// Decodes the character that starts at `text[at]` (which must be inside `text`), strictly: no
// overlong forms, no surrogates, nothing above U+10FFFF, no cut sequences.
Decoded decode_at(std::string_view text, std::size_t at);

bool is_valid(std::string_view text);

void append(std::string& out, char32_t code_point);

}  // namespace velka::utf8
