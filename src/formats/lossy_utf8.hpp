#pragma once
// UTF-8 decoding that never fails: each ill-formed sequence becomes U+FFFD, exactly as the WHATWG Encoding
// standard's UTF-8 decoder replaces it (so results match what browsers and Node produce). A byte-order mark
// is kept.

#include <string>
#include <string_view>

namespace velka::net {

// `bytes` with every ill-formed UTF-8 sequence replaced by U+FFFD; well-formed input comes back unchanged.
std::string to_well_formed_utf8(std::string_view bytes);

}  // namespace velka::net
