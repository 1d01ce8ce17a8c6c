/*
 * Writes and reads form-urlencoded name/value pairs. Both directions pass text through
 * `to_well_formed_utf8`, so every name and value is well-formed UTF-8. Writing uses the percent
 * encoder's form set with spaces as "+". Reading turns "+" into spaces before percent-decoding.
 */
#include "formats/form_urlencoded.hpp"

#include "formats/lossy_utf8.hpp"
#include "formats/percent_encoding.hpp"

#include <algorithm>

namespace velka::net {
namespace {

void append_encoded(std::string& out, std::string_view text) {
    percent_encode_append(out, to_well_formed_utf8(text), PercentEncodeSet::kFormUrlencoded, true);
}

std::string decode(std::string_view text) {
    std::string plus_as_space(text);
    // "+" is replaced before decoding so that "%2B" still gives a literal plus: "a+b%2B" decodes
    // to "a b+".
    std::replace(plus_as_space.begin(), plus_as_space.end(), '+', ' ');
    return to_well_formed_utf8(percent_decode(plus_as_space));
}

}  // namespace

std::string serialize_form_urlencoded(std::span<const FormPair> pairs) {
    std::string out;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& pair = pairs[i];
        if (i > 0) out += '&';
        append_encoded(out, pair.name);
        out += '=';
        append_encoded(out, pair.value);
    }
    return out;
}

FormPairs parse_form_urlencoded(std::string_view input) {
    FormPairs pairs;
    std::size_t start = 0;
    // The `<=` also handles the piece after the last "&"; the loop ends once `start` passes the
    // end. In "a&", the empty second piece is skipped.
    while (start <= input.size()) {
        auto end = input.find('&', start);
        if (end == std::string_view::npos) end = input.size();
        const auto piece = input.substr(start, end - start);
        if (!piece.empty()) {
            const auto eq = piece.find('=');
            pairs.push_back({decode(piece.substr(0, eq)),
                             eq == std::string_view::npos ? std::string() : decode(piece.substr(eq + 1))});
        }
        start = end + 1;
    }
    return pairs;
}

}  // namespace velka::net
