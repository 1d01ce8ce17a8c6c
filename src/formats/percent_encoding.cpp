/*
 * Implements the URL standard's percent-encode sets as one membership test, which the encoders
 * consult for each byte. Decoding uses no set: it only recognises a "%" followed by two hex
 * digits, and hex_value serves both that test and the byte's value.
 */
#include "formats/percent_encoding.hpp"

namespace velka::net {
namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool in_percent_encode_set(unsigned char byte, PercentEncodeSet set) {
    // The C0 control set (controls and everything above "~") is part of every set.
    if (byte < 0x20 || byte > 0x7E) return true;
    // Each list names only printable ASCII bytes, because every other byte was settled above; for
    // example '#' is encoded in kQuery but left as is in kFragment.
    const auto one_of = [byte](std::string_view members) {
        return members.find(static_cast<char>(byte)) != members.npos;
    };
    switch (set) {
        case PercentEncodeSet::kC0Control:
            return false;
        case PercentEncodeSet::kFragment:
            return one_of(" \"<>`");
        case PercentEncodeSet::kQuery:
            return one_of(" \"#<>");
        case PercentEncodeSet::kSpecialQuery:
            return one_of(" \"#<>'");
        case PercentEncodeSet::kPath:
            return one_of(" \"#<>?^`{}");
        case PercentEncodeSet::kUserinfo:
            return one_of(" \"#<>?`{}/:;=@[\\]^|");
        case PercentEncodeSet::kComponent:
            return one_of(" \"#<>?`{}/:;=@[\\]^|$%&+,");
        case PercentEncodeSet::kFormUrlencoded:
            return one_of(" \"#<>?`{}/:;=@[\\]^|$%&+,!'()~");
    }
    // Every case returns, so this is reached only for a value outside the enumerators.
    return false;
}

void percent_encode_append(std::string& out, std::string_view text, PercentEncodeSet set,
                           bool space_as_plus) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (space_as_plus && b == ' ') {
            out += '+';
        } else if (in_percent_encode_set(b, set)) {
            out += '%';
            // High nibble first: byte 0xE9 becomes "%E9", and a space without space_as_plus
            // becomes "%20" in every set except kC0Control.
            out += kUpperHex[b >> 4];
            out += kUpperHex[b & 0x0F];
        } else {
            out += c;
        }
    }
}

std::string percent_encode(std::string_view text, PercentEncodeSet set, bool space_as_plus) {
    std::string out;
    out.reserve(text.size());
    percent_encode_append(out, text, set, space_as_plus);
    return out;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // For "%4" at the end or "%G1", the "%" is copied and decoding resumes at the next byte;
        // "%41" yields "A" and skips both digits.
        if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex_digit(text[i + 1]) &&
            is_ascii_hex_digit(text[i + 2])) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool is_ascii_hex_digit(char c) {
    return hex_value(c) >= 0;
}

}  // namespace velka::net
