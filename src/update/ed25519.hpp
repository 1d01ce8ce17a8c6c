#pragma once
// The two primitives of minisign verification: Ed25519 signature checks and BLAKE2b-512 digests.

#include "formats/bytes.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace velka::update {

using Ed25519PublicKey = std::array<std::uint8_t, 32>;
using Ed25519Signature = std::array<std::uint8_t, 64>;
using Blake2b512Digest = std::array<std::uint8_t, 64>;

// True when `signature` is a valid Ed25519 signature of `message` by `public_key`.
bool ed25519_verify(ByteView message, const Ed25519Signature& signature, const Ed25519PublicKey& public_key);

// Unkeyed BLAKE2b with a 64-byte output.
Blake2b512Digest blake2b_512(ByteView data);

// The same digest over data that arrives in pieces.
class Blake2b512Hasher {
  public:
    Blake2b512Hasher();
    ~Blake2b512Hasher();
    Blake2b512Hasher(Blake2b512Hasher&&) noexcept;
    Blake2b512Hasher& operator=(Blake2b512Hasher&&) noexcept;

    void update(ByteView data);
    // The digest of everything given; the hasher is done afterwards.
    Blake2b512Digest finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velka::update
