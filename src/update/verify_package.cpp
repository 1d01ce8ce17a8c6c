/*
 * Verifies a package against a minisign signature and public key in a fixed order. Both are
 * parsed, only the Ed and ED algorithms are accepted, and the key ids must match. Then the package
 * signature is checked, then the global signature over that signature and the trusted comment, and
 * last the signed version. The two verify_package overloads differ only in how the package itself
 * is checked: an in-memory view is hashed or used whole on the spot, while a stored package
 * supplies its digest taken earlier or maps its bytes on demand.
 */
#include "update/verify_package.hpp"

#include "formats/minisign_key.hpp"
#include "formats/minisign_signature.hpp"
#include "update/ed25519.hpp"
#include "update/signed_version.hpp"

namespace velka::update {

namespace {

// Whether the package itself verifies under the signature: over its digest when prehashed, over its bytes
// otherwise.
using PackageCheck =
    std::function<bool(bool prehashed, const Ed25519Signature& signature, const Ed25519PublicKey& key)>;

Result<Ok, VerifyFailure> verify_with(const PackageCheck& package_verifies, std::string_view signature_text,
                                      std::string_view public_key_text, std::string_view announced_version,
                                      bool require_signed_version) {
    const auto key = parse_minisign_public_key(public_key_text);
    if (!key) return fail(VerifyFailure::malformed_public_key);
    const auto signature = parse_minisign_signature(signature_text);
    if (!signature) return fail(VerifyFailure::malformed_signature);

    // "ED" means prehashed, signed over the BLAKE2b-512 digest, and "Ed" means signed over the
    // bytes themselves; any other pair is unsupported.
    const bool prehashed = signature->algorithm[1] == 'D';
    if (signature->algorithm[0] != 'E' || (signature->algorithm[1] != 'd' && !prehashed)) {
        return fail(VerifyFailure::unsupported_algorithm);
    }
    // A signature by another key cannot verify; saying so before any arithmetic keeps the reason exact.
    if (signature->key_id != key->key_id) return fail(VerifyFailure::other_key);

    if (!package_verifies(prehashed, signature->signature, key->ed25519_key))
        return fail(VerifyFailure::bad_signature);

    // The global signature covers the 64-byte package signature followed by the trusted comment,
    // so the comment cannot be swapped without the key.
    Bytes signed_comment(signature->signature.begin(), signature->signature.end());
    const auto comment = as_bytes(signature->trusted_comment);
    signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
    if (!ed25519_verify(signed_comment, signature->global_signature, key->ed25519_key)) {
        return fail(VerifyFailure::bad_global_signature);
    }

    // With no version in the trusted comment the outcome rests on require_signed_version alone;
    // with one, it must name the announced release.
    const auto signed_version = signed_version_field(signature->trusted_comment);
    if (!signed_version) {
        if (require_signed_version) return fail(VerifyFailure::signed_version_missing);
        return Ok{};
    }
    if (!is_same_release(*signed_version, announced_version))
        return fail(VerifyFailure::signed_version_mismatch);
    return Ok{};
}

}  // namespace

Result<Ok, VerifyFailure> verify_package(ByteView package, std::string_view signature_text,
                                         std::string_view public_key_text, std::string_view announced_version,
                                         bool require_signed_version) {
    const PackageCheck check = [package](bool prehashed, const Ed25519Signature& signature,
                                         const Ed25519PublicKey& key) {
        return prehashed ? ed25519_verify(blake2b_512(package), signature, key)
                         : ed25519_verify(package, signature, key);
    };
    return verify_with(check, signature_text, public_key_text, announced_version, require_signed_version);
}

bool signature_covers_digest(std::string_view signature_text) {
    const auto signature = parse_minisign_signature(signature_text);
    // Decides before the download whether a digest must be taken while writing; a malformed
    // signature answers false, and verification rejects it later through the same parse.
    return signature && signature->algorithm[0] == 'E' && signature->algorithm[1] == 'D';
}

Result<Ok, VerifyFailure> verify_package(const StoredPackage& package, std::string_view signature_text,
                                         std::string_view public_key_text, std::string_view announced_version,
                                         bool require_signed_version) {
    const PackageCheck check = [&package](bool prehashed, const Ed25519Signature& signature,
                                          const Ed25519PublicKey& key) {
        // A prehashed signature with no recorded digest fails rather than falling back to reading
        // the file; a legacy one fails when the bytes cannot be mapped.
        if (prehashed) return package.digest.has_value() && ed25519_verify(*package.digest, signature, key);
        const auto mapped = package.map_bytes ? package.map_bytes() : std::nullopt;
        return mapped.has_value() && ed25519_verify(mapped->bytes(), signature, key);
    };
    return verify_with(check, signature_text, public_key_text, announced_version, require_signed_version);
}

}  // namespace velka::update
