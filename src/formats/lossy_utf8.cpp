#include "formats/lossy_utf8.hpp"

namespace velka::net {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `i`, or 0 with `bad_length` set to the number of bytes
// that one U+FFFD replaces (the maximal subpart of an ill-formed sequence, never less than one byte).
std::size_t well_formed_length(std::string_view s, std::size_t i, std::size_t& bad_length) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return 1;
    std::size_t needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;  // no UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
    } else {
        bad_length = 1;
        return 0;
    }
    for (std::size_t seen = 0; seen < needed; ++seen) {
        const std::size_t at = i + 1 + seen;
        const auto byte = at < s.size() ? static_cast<unsigned char>(s[at]) : 0;
        if (at >= s.size() || byte < lower || byte > upper) {
            // The offending byte is not consumed: it starts the next sequence.
            bad_length = 1 + seen;
            return 0;
        }
        lower = 0x80;
        upper = 0xBF;
    }
    return 1 + needed;
}

}  // namespace

std::string to_well_formed_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t bad_length = 0;
        if (const auto length = well_formed_length(bytes, i, bad_length)) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            out.append(kReplacement);
            i += bad_length;
        }
    }
    return out;
}

}  // namespace velka::net
