#pragma once
// Proof Key for Code Exchange (RFC 7636, method S256): a fresh random verifier for every sign-in and the
// challenge the sign-in page gets instead of it.

#include <string>

namespace velka::session {

struct PkcePair {
    std::string verifier;   // 64 characters of base64url: 48 random bytes
    std::string challenge;  // 43 characters: base64url of SHA-256 of the verifier, no padding
};

PkcePair pkce_pair();

// base64url without padding of SHA-256 of the verifier's ASCII bytes.
std::string pkce_challenge(const std::string& verifier);

}  // namespace velka::session
