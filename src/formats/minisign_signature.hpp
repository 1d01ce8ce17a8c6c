#pragma once
// A minisign signature file as the update manifest carries it (its `signature`).

#include "formats/minisign_key.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velka::update {

struct MinisignSignature {
    // "Ed": Ed25519 over the package itself; "ED": over its BLAKE2b-512 digest. Kept as read, so that the
    // verifier decides which pairs it accepts.
    std::array<std::uint8_t, 2> algorithm{};
    KeyId key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;  // without the "trusted comment: " prefix
    // Ed25519 over `signature` followed by `trusted_comment`, binding the comment to the signature.
    std::array<std::uint8_t, 64> global_signature{};
};

// Base64 of the signature file; only its first four lines are read: an untrusted comment, base64 of 74
// bytes (algorithm, key id, signature), "trusted comment: " and the comment, base64 of the 64-byte global
// signature. Nothing when malformed.
std::optional<MinisignSignature> parse_minisign_signature(std::string_view base64_text);

}  // namespace velka::update
