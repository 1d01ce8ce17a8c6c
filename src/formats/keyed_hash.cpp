#include "formats/keyed_hash.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace velka::net {

namespace {

using HashKey = std::array<unsigned char, crypto_shorthash_KEYBYTES>;

const HashKey& process_key() {
    static const HashKey key = [] {
        // Initialising is idempotent and safe from any thread; it fails only without a random source,
        // where libsodium would abort on its own at the first random byte anyway.
        if (sodium_init() < 0) std::abort();
        HashKey bytes{};
        randombytes_buf(bytes.data(), bytes.size());
        return bytes;
    }();
    return key;
}

}  // namespace

std::size_t KeyedHash::operator()(std::string_view text) const noexcept {
    unsigned char out[crypto_shorthash_BYTES];
    crypto_shorthash(out, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                     process_key().data());
    std::uint64_t hash = 0;
    std::memcpy(&hash, out, sizeof hash);
    return static_cast<std::size_t>(hash);
}

}  // namespace velka::net
