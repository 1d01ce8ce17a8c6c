/*
 * Checks verify_package against one release by bending one part of it per case. A release is a
 * package with its public-key file and its four-line signature file. Each case expects either
 * acceptance or one specific VerifyFailure. signed_release builds the authentic starting point: a
 * prehashed signature under the release key, with a trusted comment naming 0.1.4 to match the
 * announced version. Release::verify encodes the lines as base64 text just before the call unless
 * a case has set the text directly, so cases edit lines, flags or overrides and never the encoding
 * step. Key pairs are made once per process through the fixture.
 */
#include "update/verify_package.hpp"

#include "formats/base64.hpp"
#include "signing_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velka::update {
namespace {

using namespace velka::update::testing;
using namespace std::string_view_literals;

// Both the release key and the forger's key are made under this id.
const KeyId kReleaseKeyId = {0x64, 0xf2, 0x7c, 0xbf, 0x4b, 0xaf, 0xdc, 0x35};
// An id that differs from the release key's, used by the key-id check.
const KeyId kOtherKeyId = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::string_view kComment =
    "timestamp:1768471200\tfile:velka-launcher_0.1.4_x64-setup.exe\tversion:0.1.4";

// Made once on first use; the public-key lines and every authentic signature use this same pair.
const TestKeyPair& release_key() {
    static const TestKeyPair key = make_key_pair(kReleaseKeyId);
    return key;
}

// Another key pair; `same_id` gives it the release key's id, as a forger would.
const TestKeyPair& other_key(bool same_id) {
    // Both are key pairs distinct from the release key, and only the id in the signature line
    // tells them apart. The same-id key passes the id check and fails on the signature itself.
    static const TestKeyPair with_other_id = make_key_pair(kOtherKeyId);
    static const TestKeyPair with_same_id = make_key_pair(kReleaseKeyId);
    return same_id ? with_same_id : with_other_id;
}

// One release as the installation sees it; each case bends one part of it.
struct Release {
    Bytes package;
    std::vector<std::string> key_lines;
    std::vector<std::string> signature_lines;
    // Applies to the signature file only; the public-key file is always joined with "\n" unless
    // key_text is set.
    std::string line_end = "\n";
    std::optional<std::string> signature_text;  // when set, used as is instead of the encoded lines
    // Likewise, when set, replaces the encoded public-key file.
    std::optional<std::string> key_text;
    std::string announced_version = "0.1.4";
    // Passed through as the flag that decides whether a missing version field is refused.
    bool require_signed_version = true;

    // Replaces only the signature lines, computed for the package as it is now. A case that
    // changes the package must therefore change it first and sign after for the package to stay
    // authentic.
    void sign(const TestKeyPair& key, Algorithm algorithm, std::string_view comment) {
        signature_lines = testing::signature_lines(key, package, algorithm, comment);
    }

    Result<Ok, VerifyFailure> verify() const {
        // value_or still builds the encoded text when an override is set, then discards it.
        return verify_package(package, signature_text.value_or(encode_file(signature_lines, line_end)),
                              key_text.value_or(encode_file(key_lines)), announced_version,
                              require_signed_version);
    }
};

Release signed_release() {
    Release release;
    // The sv literal keeps the embedded zero byte in the package.
    const std::string_view body = "MZ\x90\x00 installer body"sv;
    release.package.assign(body.begin(), body.end());
    release.key_lines = public_key_lines(release_key());
    release.sign(release_key(), Algorithm::prehashed, kComment);
    return release;
}

// The 64 signature bytes of line 2.
Bytes signature_bytes(const Release& release) {
    // Skips the 2 tag bytes and the 8 key-id bytes, leaving the 64 signature bytes. value() throws
    // when the line is not valid base64.
    const auto line = net::decode_base64(release.signature_lines[1]).value();
    return Bytes(line.begin() + 10, line.end());
}

void relabel(Release& release, std::string_view algorithm) {
    // Only the algorithm tag changes, with the same bytes under the release key id. A digest
    // signature labelled Ed is then checked against the whole package and fails.
    release.signature_lines[1] = signature_line(algorithm, kReleaseKeyId, signature_bytes(release));
}

std::string line_of_bytes(std::size_t count) {
    // Encodes count copies of the byte 0x41, to give a line a wrong decoded length.
    return encode_base64(Bytes(count, 0x41));
}

struct VerifyCase {
    const char* name;
    std::function<void(Release&)> bend;
    std::optional<VerifyFailure> failure;  // nothing: the package is accepted
};

TEST(VerifyPackage, AcceptsOnlyAuthenticPackagesSignedForTheAnnouncedRelease) {
    // The authentic signature line decodes to 74 bytes (2 for the tag, 8 for the id, 64 for the
    // signature) and the key line to 42, so the length cases sit one byte to each side of these.
    const VerifyCase cases[] = {
        // Authentic packages.
        {"prehashed ED signature", [](Release&) {}, std::nullopt},
        {"legacy Ed signature", [](Release& r) { r.sign(release_key(), Algorithm::pure, kComment); },
         std::nullopt},
        {"signature file with CRLF line ends", [](Release& r) { r.line_end = "\r\n"; }, std::nullopt},
        {"legacy signature with CRLF line ends",
         [](Release& r) {
             r.sign(release_key(), Algorithm::pure, kComment);
             // CRLF line ends must be accepted for the legacy format as well as for the default
             // prehashed one.
             r.line_end = "\r\n";
         },
         std::nullopt},
        {"public key file with CRLF line ends",
         [](Release& r) { r.key_text = encode_file(r.key_lines, "\r\n"); }, std::nullopt},
        {"public key labelled ED", [](Release& r) { r.key_lines = public_key_lines(release_key(), "ED"); },
         std::nullopt},
        {"last line without LF",
         [](Release& r) {
             // encode_file always ends the last line, so this text is joined by hand to leave it
             // unterminated.
             const auto& l = r.signature_lines;
             r.signature_text = encode_base64(l[0] + "\n" + l[1] + "\n" + l[2] + "\n" + l[3]);
         },
         std::nullopt},
        {"lines after the fourth are not read",
         [](Release& r) { r.signature_lines.push_back("anything: not read"); }, std::nullopt},
        {"empty package",
         [](Release& r) {
             // The package is emptied before signing, so the signature covers zero bytes and the
             // case stays authentic.
             r.package.clear();
             r.sign(release_key(), Algorithm::prehashed, kComment);
         },
         std::nullopt},

        // Signed version.
        {"signed for v0.1.4, announced 0.1.4",
         [](Release& r) { r.sign(release_key(), Algorithm::prehashed, "version:v0.1.4"); }, std::nullopt},
        {"signed for 0.1.5, announced 0.1.4",
         [](Release& r) { r.sign(release_key(), Algorithm::prehashed, "version:0.1.5\tfile:setup.exe"); },
         VerifyFailure::signed_version_mismatch},
        {"only the first version field counts",
         [](Release& r) { r.sign(release_key(), Algorithm::prehashed, "version:0.1.5\tversion:0.1.4"); },
         VerifyFailure::signed_version_mismatch},
        {"build part differs",
         [](Release& r) { r.sign(release_key(), Algorithm::prehashed, "version:0.1.4+2"); },
         VerifyFailure::signed_version_mismatch},
        {"pre-release part differs",
         [](Release& r) { r.sign(release_key(), Algorithm::prehashed, "version:0.1.4-rc.1"); },
         VerifyFailure::signed_version_mismatch},
        {"not SemVer: compared byte for byte, equal",
         [](Release& r) {
             // nightly-7 is not SemVer, so the signed and announced versions are compared as
             // bytes, and they match.
             r.sign(release_key(), Algorithm::prehashed, "version:nightly-7");
             r.announced_version = "nightly-7";
         },
         std::nullopt},
        {"not SemVer: compared byte for byte, different",
         [](Release& r) { r.sign(release_key(), Algorithm::prehashed, "version:0.1.4 "); },
         VerifyFailure::signed_version_mismatch},
        {"no version field while required",
         [](Release& r) {
             // No tab-separated field starts with "version:", so the required version counts as
             // missing.
             r.sign(release_key(), Algorithm::prehashed, "timestamp:1768471200\tfile:setup.exe");
         },
         VerifyFailure::signed_version_missing},
        {"version: inside another field is no version field",
         [](Release& r) { r.sign(release_key(), Algorithm::prehashed, "file:version:0.1.4"); },
         VerifyFailure::signed_version_missing},
        {"no version field while not required",
         [](Release& r) {
             // A missing version is accepted only because it is not required here.
             r.sign(release_key(), Algorithm::prehashed, "timestamp:1768471200");
             r.require_signed_version = false;
         },
         std::nullopt},
        {"another version is refused even when not required",
         [](Release& r) {
             // Even when not required, a version field that is present must match the announced
             // one.
             r.sign(release_key(), Algorithm::prehashed, "version:0.1.5");
             r.require_signed_version = false;
         },
         VerifyFailure::signed_version_mismatch},

        // Forgeries and tampering.
        {"signed with another key",
         [](Release& r) { r.sign(other_key(false), Algorithm::prehashed, kComment); },
         VerifyFailure::other_key},
        {"another key under the release key's id",
         [](Release& r) { r.sign(other_key(true), Algorithm::prehashed, kComment); },
         VerifyFailure::bad_signature},
        {"package changed after signing", [](Release& r) { r.package.back() ^= 1; },
         VerifyFailure::bad_signature},
        {"legacy signature, package changed",
         [](Release& r) {
             // Signed first, then one byte is appended, so the legacy signature over the whole
             // package no longer holds.
             r.sign(release_key(), Algorithm::pure, kComment);
             r.package.push_back(0);
         },
         VerifyFailure::bad_signature},
        {"prehashed signature relabelled Ed", [](Release& r) { relabel(r, "Ed"); },
         VerifyFailure::bad_signature},
        {"legacy signature relabelled ED",
         [](Release& r) {
             // Legacy signature bytes cover the package itself, so labelling them ED makes the
             // check run over the digest, and it fails.
             r.sign(release_key(), Algorithm::pure, kComment);
             relabel(r, "ED");
         },
         VerifyFailure::bad_signature},
        {"trusted comment changed",
         [](Release& r) {
             // The announced version is moved to match the edited comment. Only the global
             // signature, made over the original comment, can then refuse it.
             r.signature_lines[2] = "trusted comment: timestamp:1768471200\tfile:setup.exe\tversion:9.9.9";
             r.announced_version = "9.9.9";
         },
         VerifyFailure::bad_global_signature},
        {"global signature of another comment",
         [](Release& r) {
             // Made by the real key, but over other comment text than the trusted-comment line
             // carries.
             r.signature_lines[3] = global_signature_line(release_key(), signature_bytes(r), "version:0.1.4");
         },
         VerifyFailure::bad_global_signature},
        {"unknown algorithm EE", [](Release& r) { relabel(r, "EE"); }, VerifyFailure::unsupported_algorithm},
        {"unknown algorithm ed", [](Release& r) { relabel(r, "ed"); }, VerifyFailure::unsupported_algorithm},

        // Malformed signature files.
        {"signature line of 73 bytes", [](Release& r) { r.signature_lines[1] = line_of_bytes(73); },
         VerifyFailure::malformed_signature},
        {"signature line of 75 bytes", [](Release& r) { r.signature_lines[1] = line_of_bytes(75); },
         VerifyFailure::malformed_signature},
        {"global signature of 63 bytes", [](Release& r) { r.signature_lines[3] = line_of_bytes(63); },
         VerifyFailure::malformed_signature},
        {"global signature of 65 bytes", [](Release& r) { r.signature_lines[3] = line_of_bytes(65); },
         VerifyFailure::malformed_signature},
        {"signature line without its padding",
         [](Release& r) {
             // 74 bytes encode to 100 characters ending in one "=". Cutting from the first "="
             // leaves 99 characters, which is not whole base64.
             auto& line = r.signature_lines[1];
             line.erase(line.find('='));
         },
         VerifyFailure::malformed_signature},
        {"trusted comment prefix without its space",
         [](Release& r) { r.signature_lines[2] = "trusted comment:" + std::string(kComment); },
         VerifyFailure::malformed_signature},
        {"trusted comment prefix only, no space at all",
         [](Release& r) { r.signature_lines[2] = "trusted comment"; }, VerifyFailure::malformed_signature},
        {"three lines", [](Release& r) { r.signature_lines.pop_back(); }, VerifyFailure::malformed_signature},
        {"CR alone is no line end", [](Release& r) { r.line_end = "\r"; },
         VerifyFailure::malformed_signature},
        {"file not UTF-8", [](Release& r) { r.signature_lines[0] = "untrusted comment: \xc0\xaf"; },
         VerifyFailure::malformed_signature},
        {"signature text with a line break",
         [](Release& r) { r.signature_text = encode_file(r.signature_lines) + "\n"; },
         VerifyFailure::malformed_signature},
        {"empty signature text", [](Release& r) { r.signature_text = ""; },
         VerifyFailure::malformed_signature},

        // Malformed public keys.
        {"public key of 41 bytes", [](Release& r) { r.key_lines[1] = line_of_bytes(41); },
         VerifyFailure::malformed_public_key},
        {"public key of 43 bytes", [](Release& r) { r.key_lines[1] = line_of_bytes(43); },
         VerifyFailure::malformed_public_key},
        {"public key algorithm Ex",
         [](Release& r) {
             // Byte 1 is the second letter of the "Ed" tag. The resulting tag is reported as a
             // malformed key, not as an unsupported algorithm.
             auto bytes = net::decode_base64(r.key_lines[1]).value();
             bytes[1] = 'x';
             r.key_lines[1] = encode_base64(bytes);
         },
         VerifyFailure::malformed_public_key},
        {"public key of one line", [](Release& r) { r.key_text = encode_base64(r.key_lines[0]); },
         VerifyFailure::malformed_public_key},
        {"public key text not base64", [](Release& r) { r.key_text = "RWRk8ny/S6/cNX6/Kn60rspbhN7M"; },
         VerifyFailure::malformed_public_key},
    };
    // Each case starts from a freshly built release, so no bend carries over to the next.
    for (const auto& c : cases) {
        Release release = signed_release();
        c.bend(release);
        const auto result = release.verify();
        if (!c.failure) {
            // The streamed message, and with it error(), is only evaluated when the expectation
            // fails, that is, when the result was refused.
            EXPECT_TRUE(result.ok()) << c.name << ": refused as " << static_cast<int>(result.error());
        } else {
            // ASSERT stops the test at the first case wrongly accepted, since error() is only read
            // from a refused result.
            ASSERT_FALSE(result.ok()) << c.name;
            EXPECT_EQ(result.error(), *c.failure) << c.name;
        }
    }
}

TEST(VerifyPackage, OtherKeyIdIsRefusedBeforeAnySignatureIsChecked) {
    // Signature bytes of zeros cannot verify: only the key id comparison can give this reason.
    Release release = signed_release();
    // Zero signature bytes under another key id with the ED tag. The global signature line gets 64
    // filler bytes, so both lines have valid lengths and only the id can decide.
    release.signature_lines[1] = signature_line("ED", kOtherKeyId, Bytes(64, 0));
    release.signature_lines[3] = line_of_bytes(64);
    ASSERT_FALSE(release.verify().ok());
    // verify builds the text afresh on each call, so this second call sees the same release as the
    // first.
    EXPECT_EQ(release.verify().error(), VerifyFailure::other_key);
}

}  // namespace
}  // namespace velka::update
