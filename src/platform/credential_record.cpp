/*
 * Turns an account/service name and a UTF-8 secret into the fields of a Windows generic
 * credential, and converts the secret to and from the UTF-16LE blob stored there.
 * check_credential_limits measures the target name, user name and secret against the record's
 * limits. make_generic_credential runs that check before encoding, so a record is built only from
 * values that fit. decode_credential_blob reverses encode_credential_blob and rejects bytes that
 * are not well-formed UTF-16LE.
 */
#include "platform/credential_record.hpp"

#include "core/utf8.hpp"

#include <optional>
#include <vector>

namespace velka::platform {
namespace {

CredentialError too_long(std::string_view what) {
    return {CredentialErrorKind::too_long, std::string(what) + " is longer than the credential store allows"};
}

CredentialError invalid(std::string_view what) {
    return {CredentialErrorKind::invalid, std::string(what)};
}

// Code points of well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
std::optional<std::vector<char32_t>> decode_utf8(std::string_view text) {
    std::vector<char32_t> out;
    // Each code point takes at least one byte, so the byte count bounds the vector. One invalid
    // sequence rejects the whole text.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const utf8::Decoded decoded = utf8::decode_at(text, i);
        if (!decoded.valid) return std::nullopt;
        out.push_back(decoded.code_point);
        i += decoded.length;
    }
    return out;
}

void append_unit(std::string& out, char16_t unit) {
    // Writes the low byte first: the unit 0x00E9 becomes E9 00.
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

std::size_t utf16_units(const std::vector<char32_t>& code_points) {
    std::size_t units = 0;
    // Code points from U+10000 need a surrogate pair: 'a' plus U+1F600 is 3 units, 6 bytes.
    for (char32_t cp : code_points) units += cp >= 0x10000 ? 2 : 1;
    return units;
}

}  // namespace

std::string credential_target_name(const CredentialName& name) {
    return name.account + "." + name.service;
}

Result<Ok, CredentialError> check_credential_limits(const CredentialName& name, std::string_view secret) {
    const std::string target = credential_target_name(name);
    if (target.empty()) return fail(invalid("the target name is empty"));
    // Name limits are compared in UTF-8 bytes, target before user name before secret, and the
    // first failure is returned.
    if (target.size() > kMaxCredentialTargetNameBytes) return fail(too_long("the target name"));
    if (name.account.size() > kMaxCredentialUserNameBytes) return fail(too_long("the user name"));
    static_assert(kCredentialComment.size() <= kMaxCredentialCommentBytes);
    const auto code_points = decode_utf8(secret);
    if (!code_points) return fail(invalid("the secret is not UTF-8 text"));
    // Counts the bytes the UTF-16 blob will have: 1,280 ASCII characters fit, 1,281 do not, and an
    // empty secret passes.
    if (utf16_units(*code_points) * 2 > kMaxCredentialSecretUtf16Bytes) return fail(too_long("the secret"));
    return Ok{};
}

Result<GenericCredentialRecord, CredentialError> make_generic_credential(const CredentialName& name,
                                                                         std::string_view secret) {
    if (auto checked = check_credential_limits(name, secret); !checked)
        return fail(std::move(checked).error());
    auto blob = encode_credential_blob(secret);
    if (!blob) return fail(std::move(blob).error());
    return GenericCredentialRecord{.target_name = credential_target_name(name),
                                   .user_name = name.account,
                                   .target_alias = {},
                                   .comment = std::string(kCredentialComment),
                                   .blob = std::move(blob).value()};
}

Result<std::string, CredentialError> encode_credential_blob(std::string_view secret) {
    const auto code_points = decode_utf8(secret);
    if (!code_points) return fail(invalid("the secret is not UTF-8 text"));
    std::string blob;
    blob.reserve(utf16_units(*code_points) * 2);
    for (char32_t cp : *code_points) {
        if (cp >= 0x10000) {
            // For U+1F600, v is 0xF600, giving the high unit 0xD83D (0xD800 + 0x3D) and the low
            // unit 0xDE00 (0xDC00 + 0x200).
            const char32_t v = cp - 0x10000;
            append_unit(blob, static_cast<char16_t>(0xD800 + (v >> 10)));
            append_unit(blob, static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            append_unit(blob, static_cast<char16_t>(cp));
        }
    }
    return blob;
}

Result<std::string, CredentialError> decode_credential_blob(std::string_view blob) {
    const auto malformed = [](std::string_view why) {
        return fail(CredentialError{CredentialErrorKind::malformed, std::string(why)});
    };
    // An odd length is refused first, so unit_at always has bytes i and i + 1 to read.
    if (blob.size() % 2 != 0) return malformed("the stored secret has an odd number of bytes");
    std::string text;
    text.reserve(blob.size() / 2);
    const auto unit_at = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(blob[i]) |
                                     (static_cast<unsigned char>(blob[i + 1]) << 8));
    };
    for (std::size_t i = 0; i < blob.size(); i += 2) {
        const char16_t unit = unit_at(i);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate needs one more unit after it. D83D DE00 recombines to 0x10000 +
            // (0x3D << 10) + 0x200 = U+1F600, and the extra i += 2 skips the low unit.
            if (i + 2 >= blob.size()) return malformed("the stored secret ends inside a surrogate pair");
            const char16_t low = unit_at(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return malformed("the stored secret has an unpaired surrogate");
            utf8::append(text, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
            i += 2;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return malformed("the stored secret has an unpaired surrogate");
        } else {
            // Any other unit, NUL included, is a code point of its own.
            utf8::append(text, unit);
        }
    }
    return text;
}

}  // namespace velka::platform
