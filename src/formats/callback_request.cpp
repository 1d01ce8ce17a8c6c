/*
 * Judges the first line of an HTTP request sent to the loopback callback. The line is first made
 * well-formed UTF-8, which `code_point_at` relies on, and then split at Unicode white space. The
 * target must be a GET whose path is "/callback". Its query must then yield a state equal to the
 * expected one, compared in constant time, and either an error or a code. Every other case comes
 * back as the default `bad` outcome.
 */
#include "formats/callback_request.hpp"

#include "formats/form_urlencoded.hpp"
#include "formats/lossy_utf8.hpp"
#include "formats/url.hpp"

#include <optional>

namespace velka::session {
namespace {

constexpr std::string_view kCallbackPath = "/callback";
// Request targets are resolved against this origin; only the path and query matter.
constexpr std::string_view kLoopbackOrigin = "http://127.0.0.1";

bool is_white_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// The code point starting at `text[i]` of well-formed UTF-8, and its length in bytes.
std::pair<char32_t, std::size_t> code_point_at(std::string_view text, std::size_t i) {
    // The length comes from the lead byte alone, e.g. "é" is C3 A9: lead 0xC3 gives length 2 and
    // cp 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A sequence cut short by the end of the text is shortened so the loop below never reads past
    // `text`.
    if (i + length > text.size()) length = text.size() - i;
    char32_t cp = length == 1   ? lead
                  : length == 2 ? (lead & 0x1F)
                  : length == 3 ? (lead & 0x0F)
                                : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return {cp, length};
}

}  // namespace

std::vector<std::string_view> split_at_white_space(std::string_view text) {
    std::vector<std::string_view> pieces;
    // npos means the scan is between pieces, in a run of white space or before the first
    // character.
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        const auto [cp, length] = code_point_at(text, i);
        if (is_white_space(cp)) {
            if (start != std::string_view::npos) pieces.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = i;
        }
        i += length;
    }
    // A piece that runs to the end of the text has no white space after it to close it.
    if (start != std::string_view::npos) pieces.push_back(text.substr(start));
    return pieces;
}

bool constant_time_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Each byte's XOR is ORed in, so the result is zero only if every pair matched, and no early
    // return reveals where the first difference was.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

CallbackOutcome judge_callback_request(std::string_view received, std::string_view expected_state) {
    const CallbackOutcome bad{};
    // Without a CR LF, find gives npos and substr keeps the whole input.
    const std::string line = net::to_well_formed_utf8(received.substr(0, received.find("\r\n")));
    const auto pieces = split_at_white_space(line);
    // More than two pieces are allowed, so a trailing protocol version such as "HTTP/1.1" is
    // accepted.
    if (pieces.size() < 2 || pieces[0] != "GET") return bad;

    auto url = net::parse_url(std::string(kLoopbackOrigin) + std::string(pieces[1]));
    if (!url || url->path() != kCallbackPath) return bad;

    std::optional<std::string> code, state, error;
    // A name that repeats keeps its last value, so "state=a&state=b" compares "b".
    for (auto& pair : url->search_params()) {
        if (pair.name == "code") {
            code = std::move(pair.value);
        } else if (pair.name == "state") {
            state = std::move(pair.value);
        } else if (pair.name == "error") {
            error = std::move(pair.value);
        }
    }
    // The state is required, plus at least one of error or code.
    if (!state || (!error && !code)) return bad;
    if (!constant_time_equal(*state, expected_state)) return bad;
    // An error wins over a code sent alongside it, and the error's text is dropped.
    if (error) return {CallbackOutcome::Kind::error, {}};
    return {CallbackOutcome::Kind::code, std::move(*code)};
}

}  // namespace velka::session
