/*
 * Builds the bearer Authorization header from the raw token, refusing any token with an ASCII
 * control byte such as tab or DEL, while bytes from 0x80 up pass.
 */
#include "session/bearer.hpp"

#include <algorithm>

namespace velka::session {

std::optional<net::HttpHeader> bearer_header(std::string_view token) {
    const bool has_control = std::any_of(token.begin(), token.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (has_control) return std::nullopt;
    return net::HttpHeader{"Authorization", "Bearer " + std::string(token)};
}

}  // namespace velka::session
