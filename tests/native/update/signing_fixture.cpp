/*
 * Builds minisign public-key and signature lines with libsodium, so that tests can sign packages
 * at run time. make_key_pair initialises libsodium, so it runs before any signing. Every binary
 * line is base64 of its fields laid end to end: an algorithm tag, then the key id, then the key or
 * signature bytes. signature_lines signs the raw package or its BLAKE2b-512 digest, then adds the
 * global signature over those signature bytes followed by the trusted comment text.
 */
#include "signing_fixture.hpp"

#include <sodium.h>

#include <stdexcept>

namespace velka::update::testing {
namespace {

// Appends each part in the order given, laying out the binary fields of a key or signature line.
Bytes concat(std::initializer_list<ByteView> parts) {
    Bytes out;
    for (auto part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Ed25519 signatures are always 64 bytes, so the length output of crypto_sign_detached is not
// requested.
std::array<std::uint8_t, 64> sign_detached(const TestKeyPair& key, ByteView message) {
    std::array<std::uint8_t, 64> signature{};
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), key.secret_key.data());
    return signature;
}

}  // namespace

TestKeyPair make_key_pair(const KeyId& key_id) {
    // sodium_init returns 1 when libsodium is already initialised, so making several key pairs is
    // fine; only a negative result is an error.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
    TestKeyPair key;
    key.key_id = key_id;
    crypto_sign_keypair(key.public_key.data(), key.secret_key.data());
    return key;
}

std::string encode_file(const std::vector<std::string>& lines, std::string_view line_end) {
    std::string file;
    for (const auto& line : lines) {
        file += line;
        // line_end follows every line, the last one too, so a caller that needs an unterminated
        // file builds the text itself.
        file += line_end;
    }
    return encode_base64(file);
}

std::vector<std::string> public_key_lines(const TestKeyPair& key, std::string_view algorithm) {
    // Two tag bytes, the key id, then 32 key bytes: 42 bytes with the tests' 8-byte ids.
    const auto bytes = concat({as_bytes(algorithm), key.key_id, key.public_key});
    return {"untrusted comment: minisign public key", encode_base64(bytes)};
}

std::string signature_line(std::string_view algorithm, const KeyId& key_id, ByteView signature) {
    return encode_base64(concat({as_bytes(algorithm), key_id, signature}));
}

std::string global_signature_line(const TestKeyPair& key, ByteView signature,
                                  std::string_view trusted_comment) {
    // The signed message is the 64 signature bytes followed by the comment, without its "trusted
    // comment: " prefix.
    return encode_base64(sign_detached(key, concat({signature, as_bytes(trusted_comment)})));
}

std::vector<std::string> signature_lines(const TestKeyPair& key, ByteView package, Algorithm algorithm,
                                         std::string_view trusted_comment) {
    std::array<std::uint8_t, 64> signature{};
    if (algorithm == Algorithm::prehashed) {
        // crypto_generichash_BYTES_MAX is 64, which gives an unkeyed BLAKE2b-512 digest; the
        // digest is signed in place of the package.
        std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
        crypto_generichash(digest.data(), digest.size(), package.data(), package.size(), nullptr, 0);
        signature = sign_detached(key, digest);
    } else {
        signature = sign_detached(key, package);
    }
    return {
        "untrusted comment: signature from test key",
        signature_line(algorithm == Algorithm::prehashed ? "ED" : "Ed", key.key_id, signature),
        "trusted comment: " + std::string(trusted_comment),
        global_signature_line(key, signature, trusted_comment),
    };
}

}  // namespace velka::update::testing
