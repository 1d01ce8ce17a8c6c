/*
 * Tests CredentialManagerStore against the real Windows Credential Manager. Each test works on one
 * CredentialName and reads or plants the raw record itself through the Cred* API. Store results
 * are then checked against what Windows actually holds: the target and user names, persistence,
 * the UTF-16 blob, the secret size limit and malformed blobs.
 */
#include "platform/credential_record.hpp"
#include "platform/windows/credential_store_windows.hpp"
#include "windows_test_support.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <wincred.h>

namespace velka::platform::windows {
namespace {

using testing::unique_name;

class CredentialManager : public ::testing::Test {
  protected:
    // The result is discarded because several tests end with no record left, and remove then
    // reports missing.
    void TearDown() override { (void)store.remove(name); }

    // The record exactly as Credential Manager holds it.
    struct Stored {
        DWORD flags, type, persist, attribute_count;
        std::string target, user, alias, comment, blob;
    };
    // Reads the record with the same target name that the store derives through
    // credential_target_name, so it sees exactly what the store wrote. Returns nullopt when there
    // is no record.
    std::optional<Stored> stored() const {
        PCREDENTIALW credential = nullptr;
        if (!CredReadW(to_wide(credential_target_name(name))->c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
            return std::nullopt;
        }
        // Null pointers become "<null>", so an absent field is not mistaken for an empty one.
        const auto text = [](LPCWSTR value) { return value ? to_utf8(value) : std::string("<null>"); };
        // Every field is copied into the result before CredFree releases the record. The blob is
        // copied as raw bytes, with no decoding.
        Stored result{credential->Flags,
                      credential->Type,
                      credential->Persist,
                      credential->AttributeCount,
                      text(credential->TargetName),
                      text(credential->UserName),
                      text(credential->TargetAlias),
                      text(credential->Comment),
                      std::string(reinterpret_cast<const char*>(credential->CredentialBlob),
                                  credential->CredentialBlobSize)};
        CredFree(credential);
        return result;
    }

    // Puts a blob there behind the store's back.
    void store_raw_blob(const std::string& blob) {
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        auto target = *to_wide(credential_target_name(name));
        credential.TargetName = target.data();
        // A mutable copy is taken because CredentialBlob is a non-const pointer and the argument
        // is a const reference.
        std::string bytes = blob;
        credential.CredentialBlobSize = static_cast<DWORD>(bytes.size());
        credential.CredentialBlob = reinterpret_cast<LPBYTE>(bytes.data());
        credential.Persist = CRED_PERSIST_ENTERPRISE;
        ASSERT_TRUE(CredWriteW(&credential, 0));
    }

    CredentialManagerStore store;
    // The account comes from unique_name; the service is a fixed 75-character string: 11
    // characters of prefix plus 64.
    CredentialName name{unique_name("KELU Velka Launcher test"), "session:v2:" + std::string(64, 'a')};
};

// A name never written fails as missing on both read and remove, and the read's description must
// contain the text "1168".
TEST_F(CredentialManager, AMissingCredentialIsReportedAsMissing) {
    const auto read = store.read(name);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, CredentialErrorKind::missing);
    EXPECT_NE(read.error().description.find("1168"), std::string::npos);
    const auto removed = store.remove(name);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().kind, CredentialErrorKind::missing);
}

TEST_F(CredentialManager, WritesReadsOverwritesAndDeletes) {
    ASSERT_TRUE(store.write(name, "first-token"));
    EXPECT_EQ(store.read(name).value(), "first-token");
    ASSERT_TRUE(store.write(name, "second-token"));
    EXPECT_EQ(store.read(name).value(), "second-token");
    ASSERT_TRUE(store.remove(name));
    EXPECT_EQ(store.read(name).error().kind, CredentialErrorKind::missing);
}

TEST_F(CredentialManager, WritesTheGenericRecordWithAUtf16Blob) {
    ASSERT_TRUE(store.write(name, "tok\xC3\xA9n\xF0\x9F\x98\x80"));
    const auto record = stored();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->flags, 0u);
    EXPECT_EQ(record->type, static_cast<DWORD>(CRED_TYPE_GENERIC));
    EXPECT_EQ(record->persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
    EXPECT_EQ(record->attribute_count, 0u);
    // The target joins account and service with a dot; the user name is the account alone.
    EXPECT_EQ(record->target, name.account + "." + name.service);
    EXPECT_EQ(record->user, name.account);
    EXPECT_EQ(record->comment, std::string(kCredentialComment));
    // t o k é n, then U+1F600 as a surrogate pair, little-endian, no terminator.
    EXPECT_EQ(record->blob, std::string("t\0o\0k\0\xE9\0n\0\x3D\xD8\x00\xDE", 14));
    EXPECT_EQ(store.read(name).value(), "tok\xC3\xA9n\xF0\x9F\x98\x80");
}

TEST_F(CredentialManager, EnforcesTheSecretLimitThatWineDoesNot) {
    // A 1280-byte secret is accepted and reads back whole. A 1281-byte secret fails as too_long
    // and leaves the earlier record unchanged.
    ASSERT_TRUE(store.write(name, std::string(1280, 'x')));
    EXPECT_EQ(store.read(name).value().size(), 1280u);
    const auto too_long = store.write(name, std::string(1281, 'y'));
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error().kind, CredentialErrorKind::too_long);
    EXPECT_EQ(store.read(name).value(), std::string(1280, 'x'));
}

TEST_F(CredentialManager, AStoredSecretThatIsNotUtf16IsMalformed) {
    // Three bytes cannot form whole UTF-16 units, so the blob is malformed.
    store_raw_blob(std::string("a\0b", 3));
    EXPECT_EQ(store.read(name).error().kind, CredentialErrorKind::malformed);
    store_raw_blob(std::string("a\0\x00\xD8", 4));  // a lone high surrogate at the end
    EXPECT_EQ(store.read(name).error().kind, CredentialErrorKind::malformed);
}

}  // namespace
}  // namespace velka::platform::windows
