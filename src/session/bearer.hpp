#pragma once
// The Authorization header that carries the session token. A token is sent only as the header value it
// is: one holding a control character (it could end the header and start another) is refused instead.

#include "net/http_request.hpp"

#include <optional>
#include <string_view>

namespace velka::session {

// "Authorization: Bearer <token>", or nothing when the token has a byte below 0x20 or the byte 0x7F.
std::optional<net::HttpHeader> bearer_header(std::string_view token);

}  // namespace velka::session
