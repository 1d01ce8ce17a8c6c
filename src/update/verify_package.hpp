#pragma once
// The authenticity check of a downloaded update package, made in memory before anything is written.

#include "core/result.hpp"
#include "formats/bytes.hpp"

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

}  // namespace velka::update
