/*
 * Implements the URL standard's percent-encode sets and the encoding and decoding built on them.
 * The sets form a chain in which each adds a few bytes to the one before. added_by holds only
 * those additions, and in_percent_encode_set unions them from the C0 control set up to the
 * requested set. percent_encode_append escapes each byte of the chosen set as %XX, percent_encode
 * wraps it around a new string, and percent_decode undoes %XX escapes without regard to any set.
 */
#include "net/percent_encoding.hpp"

namespace velka::net {
namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

// Returns the digit's value, 0 to 15, in either case, or -1 for any other character;
// is_ascii_hex_digit tests for a digit this way.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes each set adds to the one before it.
bool added_by(unsigned char b, PercentEncodeSet set) {
    switch (set) {
        case PercentEncodeSet::kC0Control:
            return b < 0x20 || b > 0x7E;
        case PercentEncodeSet::kFragment:
            return b == ' ' || b == '"' || b == '<' || b == '>' || b == '`';
        case PercentEncodeSet::kQuery:
            return b == ' ' || b == '"' || b == '#' || b == '<' || b == '>';
        case PercentEncodeSet::kSpecialQuery:
            return b == '\'';
        case PercentEncodeSet::kPath:
            return b == '?' || b == '`' || b == '{' || b == '}';
        case PercentEncodeSet::kUserinfo:
            return b == '/' || b == ':' || b == ';' || b == '=' || b == '@' || (b >= '[' && b <= '^') ||
                   b == '|';
        case PercentEncodeSet::kComponent:
            return (b >= '$' && b <= '&') || b == '+' || b == ',';
        case PercentEncodeSet::kFormUrlencoded:
            return b == '!' || (b >= '\'' && b <= ')') || b == '~';
    }
    return false;
}

}  // namespace

bool in_percent_encode_set(unsigned char byte, PercentEncodeSet set) {
    // Every set contains the C0 control set, so bytes below 0x20 and from 0x7F up are encoded
    // whatever set is asked for.
    if (added_by(byte, PercentEncodeSet::kC0Control)) return true;
    switch (set) {
        case PercentEncodeSet::kC0Control:
            return false;
        // The fragment and query sets both extend the C0 control set; special-query extends query.
        case PercentEncodeSet::kFragment:
            return added_by(byte, PercentEncodeSet::kFragment);
        case PercentEncodeSet::kQuery:
            return added_by(byte, PercentEncodeSet::kQuery);
        case PercentEncodeSet::kSpecialQuery:
            return added_by(byte, PercentEncodeSet::kQuery) ||
                   added_by(byte, PercentEncodeSet::kSpecialQuery);
        // Path, userinfo, component and form-urlencoded each extend the previous one, starting from query.
        case PercentEncodeSet::kPath:
        case PercentEncodeSet::kUserinfo:
        case PercentEncodeSet::kComponent:
        case PercentEncodeSet::kFormUrlencoded:
            // Walks up the chain and stops at the requested set. '@' is added by neither query nor
            // path, so the path set answers false, while userinfo adds it and answers true. '+' is
            // added only at component, so only component and form-urlencoded encode it.
            if (added_by(byte, PercentEncodeSet::kQuery) || added_by(byte, PercentEncodeSet::kPath))
                return true;
            if (set == PercentEncodeSet::kPath) return false;
            if (added_by(byte, PercentEncodeSet::kUserinfo)) return true;
            if (set == PercentEncodeSet::kUserinfo) return false;
            if (added_by(byte, PercentEncodeSet::kComponent)) return true;
            if (set == PercentEncodeSet::kComponent) return false;
            return added_by(byte, PercentEncodeSet::kFormUrlencoded);
    }
    return false;
}

void percent_encode_append(std::string& out, std::string_view text, PercentEncodeSet set,
                           bool space_as_plus) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // The space test comes first, so with space_as_plus a space becomes '+' even in sets that
        // contain it, while a literal '+' still goes through the set test.
        if (space_as_plus && b == ' ') {
            out += '+';
        } else if (in_percent_encode_set(b, set)) {
            // Each byte is escaped on its own, high nibble first, in upper-case hex: the UTF-8
            // bytes C3 A9 of 'é' become %C3%A9.
            out += '%';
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
        // Only '%' followed by two hex digits is decoded: %41 gives 'A'. A '%' near the end or
        // before non-hex characters, as in %zz, is copied as it is, and '+' is never turned back
        // into a space.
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
