// A package as the installation stores it: written to disk piece by piece, hashed only for a signature
// that covers its digest, and checked against a legacy signature over a mapping of the file itself.
#include "update/package_file.hpp"
#include "update/verify_package.hpp"

#include "signing_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace velka::update {
namespace {

using namespace velka::update::testing;
namespace fs = std::filesystem;

// Its version field matches the "0.1.4" announced in verify.
constexpr std::string_view kComment = "timestamp:1768471200\tversion:0.1.4";
// store splits this text at byte 20, so it must be longer than that for both appends to write
// data.
constexpr std::string_view kPackage = "MZ stored installer body, long enough to span two pieces";

class StoredPackageTest : public ::testing::Test {
  protected:
    // A random suffix keeps concurrent runs apart. create_directories throws if the folder cannot
    // be made, which fails the test before it starts.
    StoredPackageTest() {
        std::random_device entropy;
        root_ = fs::temp_directory_path() / ("velka-stored-package-" + std::to_string(entropy()));
        fs::create_directories(root_);
    }
    // Errors are swallowed so the destructor never throws.
    ~StoredPackageTest() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The package written as a download writes it, with the digest taken as the signature asks.
    std::unique_ptr<PackageFile> store(const std::string& signature) const {
        // The signature decides whether the file hashes while it is written, before any byte
        // arrives.
        auto created = PackageFile::create(root_, signature_covers_digest(signature));
        EXPECT_TRUE(created.ok());
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        auto file = std::move(created).value();
        EXPECT_TRUE(file->append(kPackage.substr(0, 20)).ok());
        EXPECT_TRUE(file->append(kPackage.substr(20)).ok());
        EXPECT_TRUE(file->finish().ok());
        return file;
    }

    static Result<Ok, VerifyFailure> verify(const PackageFile& file, const std::string& signature) {
        // map_bytes is reached through a lambda that refers to file, so file must outlive the
        // verify_package call. A legacy check then maps the file's current contents.
        const StoredPackage package{.digest = file.digest(),
                                    .map_bytes = [&file] { return file.map_bytes(); }};
        return verify_package(package, signature, encode_file(public_key_lines(key())), "0.1.4", true);
    }

    static std::string signature(Algorithm algorithm) {
        // Signed over the constant text, not over what reached the disk, so any later change to
        // the stored file shows as a mismatch.
        return encode_file(signature_lines(key(), as_bytes(kPackage), algorithm, kComment));
    }

    // Made once and shared by every test, so the signing key and the public key handed to
    // verify_package always match.
    static const TestKeyPair& key() {
        static const TestKeyPair pair = make_key_pair({1, 2, 3, 4, 5, 6, 7, 8});
        return pair;
    }

    fs::path root_;
};

TEST_F(StoredPackageTest, EachSignatureIsCheckedOverWhatItCovers) {
    for (const Algorithm algorithm : {Algorithm::pure, Algorithm::prehashed}) {
        SCOPED_TRACE(algorithm == Algorithm::pure ? "legacy" : "prehashed");
        const auto file = store(signature(algorithm));
        // The digest is taken only where a signature covers it.
        EXPECT_EQ(file->digest().has_value(), algorithm == Algorithm::prehashed);
        EXPECT_TRUE(verify(*file, signature(algorithm)).ok());
    }
}

TEST_F(StoredPackageTest, ALegacySignatureReadsTheFileAsItIsNow) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"a byte changed in place",
         [](const fs::path& path) {
             std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
             // Overwrites the byte at offset 5, leaving the file's length unchanged.
             file.seekp(5);
             file.put('#');
         }},
        {"a byte added",
         [](const fs::path& path) { std::ofstream(path, std::ios::binary | std::ios::app) << '#'; }},
        {"removed", [](const fs::path& path) { fs::remove(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = store(signature(Algorithm::pure));
        // The change comes after finish, so only a check that reads the file again can notice it.
        c.change(file->staged().file);
        const auto verified = verify(*file, signature(Algorithm::pure));
        ASSERT_FALSE(verified.ok());
        EXPECT_EQ(verified.error(), VerifyFailure::bad_signature);
    }
}

// A file stored for a legacy signature has no digest, and a prehashed signature checked against it
// is then refused.
TEST_F(StoredPackageTest, APrehashedSignatureWithoutADigestIsRefused) {
    const auto file = store(signature(Algorithm::pure));
    const auto verified = verify(*file, signature(Algorithm::prehashed));
    ASSERT_FALSE(verified.ok());
    EXPECT_EQ(verified.error(), VerifyFailure::bad_signature);
}

}  // namespace
}  // namespace velka::update
