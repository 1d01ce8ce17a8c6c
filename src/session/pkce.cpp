/*
 * Builds the PKCE pair: 48 random bytes encoded as the verifier, and the challenge as base64url of
 * the verifier's SHA-256.
 */
#include "session/pkce.hpp"

#include "session/crypto.hpp"

namespace velka::session {

std::string pkce_challenge(const std::string& verifier) {
    const Sha256Digest digest = sha256(verifier);
    return base64url_no_padding(digest.data(), digest.size());
}

PkcePair pkce_pair() {
    PkcePair pair;
    pair.verifier = random_urlsafe(48);
    pair.challenge = pkce_challenge(pair.verifier);
    return pair;
}

}  // namespace velka::session
