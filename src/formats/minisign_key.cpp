/*
 * Turns the base64 public-key text into its key id and Ed25519 key: decode_minisign_lines gives
 * two lines, and the second is base64-decoded to exactly 42 bytes, which are sliced at fixed
 * offsets.
 */
#include "formats/minisign_key.hpp"

#include "formats/base64.hpp"
#include "formats/minisign_text.hpp"

#include <algorithm>

namespace velka::update {

std::optional<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_text) {
    constexpr std::size_t kKeyLines = 2;
    constexpr std::size_t kKeyBytes = 2 + 8 + 32;

    const auto lines = decode_minisign_lines(base64_text, kKeyLines);
    if (!lines) return std::nullopt;
    const auto key = net::decode_base64((*lines)[1]);
    if (!key || key->size() != kKeyBytes) return std::nullopt;
    // Only "Ed" and "ED" pass this check, and the two tag bytes are not stored.
    if ((*key)[0] != 'E' || ((*key)[1] != 'd' && (*key)[1] != 'D')) return std::nullopt;

    MinisignPublicKey parsed;
    std::copy_n(key->begin() + 2, parsed.key_id.size(), parsed.key_id.begin());
    std::copy_n(key->begin() + 10, parsed.ed25519_key.size(), parsed.ed25519_key.begin());
    return parsed;
}

}  // namespace velka::update
