#pragma once
// The authenticity check of a downloaded update package, made before the package is used: in memory, or
// on a package written to disk as it arrived (its digest taken on the way when the signature covers it,
// its bytes mapped from the file when the signature covers them).

#include "core/result.hpp"
#include "formats/bytes.hpp"
#include "platform/mapped_file.hpp"
#include "update/ed25519.hpp"

#include <functional>
#include <optional>
#include <string_view>

namespace velka::update {

// Why a package was refused; callers treat every reason alike, tests tell them apart.
enum class VerifyFailure {
    malformed_public_key,
    malformed_signature,
    unsupported_algorithm,    // not "Ed" or "ED"
    other_key,                // the signature names another key id
    bad_signature,            // the package (or its digest) does not match
    bad_global_signature,     // the trusted comment does not belong to this signature
    signed_version_missing,   // no "version:" field while one is required
    signed_version_mismatch,  // signed for another release
};

// Verifies `package` against the minisign `signature_text` (base64 of the signature file) with the
// minisign `public_key_text` (base64 of the public-key file). The trusted comment must name
// `announced_version` (the release's canonical version); when it names no version at all the package is
// refused only if `require_signed_version` is set.
Result<Ok, VerifyFailure> verify_package(ByteView package, std::string_view signature_text,
                                         std::string_view public_key_text, std::string_view announced_version,
                                         bool require_signed_version);

// Whether `signature_text` is a prehashed ("ED") signature, which covers the package's BLAKE2b-512
// digest, so that the digest is worth taking while the package arrives. A legacy ("Ed") signature
// covers the bytes themselves; a malformed one fails the check whatever was taken.
bool signature_covers_digest(std::string_view signature_text);

// A package that is not held in memory: the BLAKE2b-512 digest of its bytes, which prehashed ("ED")
// signatures cover (nothing when it was not taken), and a way to map the stored bytes, which legacy
// ("Ed") signatures cover (asked only for those; nothing when they cannot be mapped). libsodium checks
// a plain Ed25519 signature only over the whole message at once (its piecewise form is the prehashed
// Ed25519ph, another scheme); mapped, the package is read from the file instead of copied into memory.
struct StoredPackage {
    std::optional<Blake2b512Digest> digest;
    std::function<std::optional<platform::MappedFile>()> map_bytes;
};

// The same check as above for a stored package.
Result<Ok, VerifyFailure> verify_package(const StoredPackage& package, std::string_view signature_text,
                                         std::string_view public_key_text, std::string_view announced_version,
                                         bool require_signed_version);

}  // namespace velka::update
