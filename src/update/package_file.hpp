#pragma once
// An update package on its way to disk: written into a fresh folder of its own (installer_folder.hpp)
// as it downloads, hashed on the way when its signature covers the digest, so that memory never holds
// more than one piece of it. Until verify_package has accepted it, it is only bytes in a private folder
// that nothing starts. Blocking: run on the blocking pool.

#include "core/result.hpp"
#include "formats/bytes.hpp"
#include "platform/mapped_file.hpp"
#include "update/ed25519.hpp"
#include "update/installer_folder.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velka::update {

class PackageFile {
  public:
    // A new folder under `temp_root` holding one empty file; `take_digest` hashes what is appended. The
    // text says what failed.
    static Result<std::unique_ptr<PackageFile>, std::string> create(const std::filesystem::path& temp_root,
                                                                    bool take_digest);
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    // Adds the next piece of the package.
    Result<Ok, std::string> append(std::string_view piece);
    // Ends the writing: every byte is in the file, and the digest is taken.
    Result<Ok, std::string> finish();

    std::uint64_t size() const { return size_; }
    // Up to the first eight bytes: enough for the installer kind.
    ByteView first_bytes() const { return ByteView(head_.data(), head_size_); }
    // The BLAKE2b-512 digest of every byte appended, after finish(); nothing when it was not taken.
    const std::optional<Blake2b512Digest>& digest() const { return digest_; }
    // The finished file mapped whole; nothing when it cannot be mapped or no longer holds exactly what
    // was appended (as far as its size tells).
    std::optional<platform::MappedFile> map_bytes() const;

    // Gives the file its final name in its folder.
    Result<Ok, std::string> rename(std::string_view file_name);
    const StagedPackage& staged() const { return staged_; }

  private:
    explicit PackageFile(StagedPackage staged) : staged_(std::move(staged)) {}

    StagedPackage staged_;
    std::ofstream out_;
    std::optional<Blake2b512Hasher> hasher_;
    std::optional<Blake2b512Digest> digest_;
    std::uint64_t size_ = 0;
    std::array<std::uint8_t, 8> head_{};
    std::size_t head_size_ = 0;
};

}  // namespace velka::update
