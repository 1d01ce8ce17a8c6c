#pragma once
// UTF-8 well-formedness (RFC 3629): the minisign key and signature files must be UTF-8 text.

#include <string_view>

namespace velka::update {

// True for well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequences.
bool is_valid_utf8(std::string_view text);

}  // namespace velka::update
