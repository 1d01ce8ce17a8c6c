#pragma once
// Percent-encoding and -decoding as the URL standard defines them. Text is UTF-8; encoding works byte by
// byte, which gives the same result as encoding each code point's UTF-8 bytes, since every non-ASCII byte
// belongs to every set.

#include <string>
#include <string_view>

namespace velka::net {

// The standard's nested percent-encode sets, from the smallest to the largest.
enum class PercentEncodeSet {
    kC0Control,
    kFragment,
    kQuery,
    kSpecialQuery,
    kPath,
    kUserinfo,
    kComponent,
    kFormUrlencoded,
};

bool in_percent_encode_set(unsigned char byte, PercentEncodeSet set);

// Appends `text` to `out`, writing every byte of `set` as "%XX" (upper-case hex). With `space_as_plus` a
// space becomes "+" instead (application/x-www-form-urlencoded).
void percent_encode_append(std::string& out, std::string_view text, PercentEncodeSet set,
                           bool space_as_plus = false);
std::string percent_encode(std::string_view text, PercentEncodeSet set, bool space_as_plus = false);

// Replaces every "%" followed by two hex digits by that byte; any other "%" stays as it is. The result is
// bytes, not necessarily valid UTF-8.
std::string percent_decode(std::string_view text);

bool is_ascii_hex_digit(char c);

}  // namespace velka::net
