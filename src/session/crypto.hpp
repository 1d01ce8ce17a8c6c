#pragma once
// The few primitives of published cryptography the session needs, from libsodium: SHA-256, base64url
// without padding (RFC 4648 section 5) and bytes from the operating system's random generator.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velka::session {

using Sha256Digest = std::array<unsigned char, 32>;

Sha256Digest sha256(std::string_view bytes);

// Lower-case hexadecimal, most significant nibble first.
std::string to_lower_hex(const Sha256Digest& digest);

// URL-safe alphabet (A-Z a-z 0-9 - _), no trailing "=".
std::string base64url_no_padding(const unsigned char* bytes, std::size_t length);

// `count` bytes from the operating system's random source (getrandom on Linux, the system generator on
// Windows), encoded with base64url_no_padding. libsodium aborts rather than hand out predictable
// bytes, so this never returns a weak value.
std::string random_urlsafe(std::size_t count);

}  // namespace velka::session
