#pragma once
// Minisign key pairs and signature files made with libsodium at test time, as text in the form the build
// and the manifest carry them (base64 of the file). No key material is stored anywhere.

#include "formats/base64.hpp"
#include "formats/bytes.hpp"
#include "formats/minisign_key.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velka::update::testing {

struct TestKeyPair {
    KeyId key_id{};
    std::array<std::uint8_t, 32> public_key{};
    std::array<std::uint8_t, 64> secret_key{};
};

// A fresh Ed25519 key pair under the given key id.
TestKeyPair make_key_pair(const KeyId& key_id);

using net::encode_base64;
inline std::string encode_base64(std::string_view text) {
    return net::encode_base64(as_bytes(text));
}

// The file's lines joined with `line_end` after each, then base64 as the manifest and the build carry it.
std::string encode_file(const std::vector<std::string>& lines, std::string_view line_end = "\n");

// The public-key file's two lines.
std::vector<std::string> public_key_lines(const TestKeyPair& key, std::string_view algorithm = "Ed");

enum class Algorithm { pure, prehashed };

// The signature file's four lines for `package`, signed as minisign signs: "Ed" over the package or "ED"
// over its BLAKE2b-512 digest, and the global signature over the signature and the trusted comment.
std::vector<std::string> signature_lines(const TestKeyPair& key, ByteView package, Algorithm algorithm,
                                         std::string_view trusted_comment);

// Line 2 of a signature file from its parts, for files that bend one part.
std::string signature_line(std::string_view algorithm, const KeyId& key_id, ByteView signature);

// The global signature line (line 4) over `signature` and `trusted_comment`.
std::string global_signature_line(const TestKeyPair& key, ByteView signature,
                                  std::string_view trusted_comment);

}  // namespace velka::update::testing
