/*
 * Checks how a generic credential record is built from a name and a secret, which limits the name
 * and secret must meet, and how the secret blob round-trips. The secret is stored as UTF-16LE. Its
 * limit is therefore counted in UTF-16 code units, and decoding refuses bytes that are not
 * well-formed UTF-16LE.
 */
#include "platform/credential_record.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka::platform {
namespace {

// The account is 11 + 64 = 75 characters; the target name, the account followed by a dot and the
// service, comes to 95.
const CredentialName kName{"KELU Velka Launcher", "session:v2:" + std::string(64, 'a')};

std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(CredentialRecord, TheRecordNamesTheAccountAndCarriesTheSecretAsUtf16le) {
    auto record = make_generic_credential(kName, "ab\xD1\x97");  // "ab" and U+0457
    ASSERT_TRUE(record);
    EXPECT_EQ(record->target_name, kName.account + ".KELU Velka Launcher");
    EXPECT_EQ(record->target_name.size(), 95u);
    EXPECT_EQ(record->user_name, kName.account);
    EXPECT_TRUE(record->target_alias.empty());
    EXPECT_LE(record->comment.size(), kMaxCredentialCommentBytes);
    // "a" and "b" become "a\0" and "b\0", and U+0457 becomes 0x57 0x04 in little-endian order, six
    // bytes in all.
    EXPECT_EQ(record->blob, std::string("a\0b\0\x57\x04", 6));
}

TEST(CredentialRecord, SecretLimitIsCountedInUtf16CodeUnits) {
    struct Case {
        const char* what;
        std::string secret;
        std::optional<CredentialErrorKind> refusal;
    };
    // 1,280 units is the limit, so 1,280 ASCII or two-byte letters fit. 640 four-byte characters
    // take two units each, 1,280 in all, while 641 need 1,282.
    const Case cases[] = {
        {"1,280 ASCII characters", std::string(1280, 'x'), std::nullopt},
        {"1,281 ASCII characters", std::string(1281, 'x'), CredentialErrorKind::too_long},
        {"1,280 two-byte letters", repeat("\xD1\x97", 1280), std::nullopt},
        {"640 characters outside the BMP (two units each)", repeat("\xF0\x9F\x98\x80", 640), std::nullopt},
        {"641 characters outside the BMP", repeat("\xF0\x9F\x98\x80", 641), CredentialErrorKind::too_long},
        {"not UTF-8", "\xFF", CredentialErrorKind::invalid},
        {"a surrogate written as UTF-8", "\xED\xA0\x80", CredentialErrorKind::invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto checked = check_credential_limits(kName, c.secret);
        if (c.refusal) {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error().kind, *c.refusal);
        } else {
            EXPECT_TRUE(checked);
        }
    }
}

TEST(CredentialRecord, NameLimits) {
    // A user name of 513 characters passes and 514 is refused, and a target name of 32,767
    // characters is refused as too long.
    EXPECT_TRUE(check_credential_limits({"s", std::string(513, 'a')}, "t"));
    auto long_user = check_credential_limits({"s", std::string(514, 'a')}, "t");
    ASSERT_FALSE(long_user);
    EXPECT_EQ(long_user.error().kind, CredentialErrorKind::too_long);
    auto long_target = check_credential_limits({std::string(32'767, 's'), "a"}, "t");
    ASSERT_FALSE(long_target);
    EXPECT_EQ(long_target.error().kind, CredentialErrorKind::too_long);
}

TEST(CredentialRecord, BlobsDecodeBackOrAreMalformed) {
    const std::string text = "tok\xD1\x97\xF0\x9F\x98\x80";
    // The four-byte character becomes a surrogate pair, so the round trip also covers pairs.
    auto blob = encode_credential_blob(text);
    ASSERT_TRUE(blob);
    auto decoded = decode_credential_blob(*blob);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, text);

    const std::string malformed[] = {
        std::string("a\0b", 3),              // odd length
        std::string("\x00\xD8", 2),          // high surrogate at the end
        std::string("\x00\xDC\x61\x00", 4),  // low surrogate first
        std::string("\x00\xD8\x61\x00", 4),  // high surrogate without its low half
    };
    for (const std::string& bytes : malformed) {
        auto result = decode_credential_blob(bytes);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, CredentialErrorKind::malformed);
    }
}

}  // namespace
}  // namespace velka::platform
