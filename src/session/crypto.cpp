/*
 * Thin wrappers over libsodium. Each function that calls the library first runs sodium_ready,
 * which initialises it once through a function-local static and aborts the process if
 * initialisation failed.
 */
#include "session/crypto.hpp"

#include <sodium.h>

#include <cstdlib>
#include <vector>

namespace velka::session {
namespace {

// libsodium must be initialised before use; the call is idempotent and thread-safe.
void sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) std::abort();
}

}  // namespace

Sha256Digest sha256(std::string_view bytes) {
    sodium_ready();
    Sha256Digest digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return digest;
}

std::string to_lower_hex(const Sha256Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (unsigned char byte : digest) {
        // High nibble first: byte 0xA5 gives "a" then "5".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

std::string base64url_no_padding(const unsigned char* bytes, std::size_t length) {
    sodium_ready();
    constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // ENCODED_LEN counts the terminating NUL, so the text is cut at the first NUL after encoding;
    // for example, 48 bytes encode to 64 characters.
    std::string text(sodium_base64_ENCODED_LEN(length, kVariant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, length, kVariant);
    text.resize(text.find('\0'));
    return text;
}

std::string random_urlsafe(std::size_t count) {
    sodium_ready();
    std::vector<unsigned char> bytes(count);
    randombytes_buf(bytes.data(), bytes.size());
    std::string text = base64url_no_padding(bytes.data(), bytes.size());
    // The raw random bytes are wiped once encoded, and only the text remains.
    sodium_memzero(bytes.data(), bytes.size());
    return text;
}

}  // namespace velka::session
