#pragma once
// A minisign public key as the build carries it (the updater's `pubkey`).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velka::update {

// Eight bytes naming the key pair; a signature names the key that made it.
using KeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
    KeyId key_id{};
    std::array<std::uint8_t, 32> ed25519_key{};
};

// Base64 of the public-key file: the first line is an untrusted comment, the second is base64 of 42 bytes
// ("E", then "d" or "D", the key id, the Ed25519 key). Nothing when malformed.
std::optional<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_text);

}  // namespace velka::update
