#include "desktop/valid_utf8.hpp"

namespace velka::desktop {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct LeadByte {
    std::size_t continuations;  // 0: the byte cannot start a sequence
    unsigned char first_min;    // range of the first continuation byte; the others are 80..BF
    unsigned char first_max;
};

// The well-formed byte sequences of the Unicode standard (table 3-7): the first continuation byte's
// range shuts out overlong forms, surrogates and values above U+10FFFF.
LeadByte classify(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
    if (lead == 0xE0) return {2, 0xA0, 0xBF};
    if (lead == 0xED) return {2, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF};
    if (lead == 0xF0) return {3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
    if (lead == 0xF4) return {3, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

std::string to_valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const LeadByte kind = classify(lead);
        std::size_t end = i + 1;
        bool complete = kind.continuations > 0;
        for (std::size_t k = 0; complete && k < kind.continuations; ++k, ++end) {
            const unsigned char min = k == 0 ? kind.first_min : 0x80;
            const unsigned char max = k == 0 ? kind.first_max : 0xBF;
            complete = end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= min &&
                       static_cast<unsigned char>(bytes[end]) <= max;
            if (!complete) break;
        }
        if (complete) {
            out.append(bytes.substr(i, end - i));
        } else {
            // The byte that broke the sequence is not part of it: it is looked at again on its own.
            out += kReplacement;
        }
        i = end;
    }
    return out;
}

}  // namespace velka::desktop
