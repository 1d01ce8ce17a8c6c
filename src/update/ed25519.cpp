/*
 * Wraps libsodium for minisign checks: ed25519_verify checks a detached signature, blake2b_512
 * hashes one buffer, and Blake2b512Hasher hashes pieces. The hasher keeps libsodium's state behind
 * a pointer, so the header needs no sodium include. verify, blake2b_512 and the hasher's
 * constructor each run sodium_ready first.
 */
#include "update/ed25519.hpp"

#include <sodium.h>

namespace velka::update {
namespace {

// libsodium must be initialised before use; the call is idempotent and thread-safe.
bool sodium_ready() {
    // Evaluated once, on the first call; sodium_init returns 0 on success, 1 when already
    // initialised and -1 on failure, hence >= 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

bool ed25519_verify(ByteView message, const Ed25519Signature& signature, const Ed25519PublicKey& public_key) {
    // Without a working library every signature is rejected.
    if (!sodium_ready()) return false;
    return crypto_sign_verify_detached(signature.data(), message.data(), message.size(), public_key.data()) ==
           0;
}

struct Blake2b512Hasher::State {
    crypto_generichash_state sodium;
};

Blake2b512Hasher::Blake2b512Hasher() : state_(std::make_unique<State>()) {
    sodium_ready();
    // No key (nullptr, 0) and a 64-byte output, the same parameters blake2b_512 uses, so both give
    // the same digest for the same bytes.
    crypto_generichash_init(&state_->sodium, nullptr, 0, std::tuple_size_v<Blake2b512Digest>);
}

Blake2b512Hasher::~Blake2b512Hasher() = default;
// Moving transfers the state pointer; a moved-from hasher has none, so only assignment or
// destruction may follow.
Blake2b512Hasher::Blake2b512Hasher(Blake2b512Hasher&&) noexcept = default;
Blake2b512Hasher& Blake2b512Hasher::operator=(Blake2b512Hasher&&) noexcept = default;

void Blake2b512Hasher::update(ByteView data) {
    crypto_generichash_update(&state_->sodium, data.data(), data.size());
}

Blake2b512Digest Blake2b512Hasher::finish() {
    Blake2b512Digest digest{};
    crypto_generichash_final(&state_->sodium, digest.data(), digest.size());
    return digest;
}

Blake2b512Digest blake2b_512(ByteView data) {
    // The library's largest output length equals the digest size, so the full 64 bytes are always
    // accepted.
    static_assert(crypto_generichash_BYTES_MAX == std::tuple_size_v<Blake2b512Digest>);
    Blake2b512Digest digest{};
    sodium_ready();
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    return digest;
}

}  // namespace velka::update
