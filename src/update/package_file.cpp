/*
 * Streams a downloaded package into a staged file. create makes the folder and opens
 * download.part. append writes each piece while tracking the size, the first eight bytes and an
 * optional running digest. finish closes the stream and records the digest. map_bytes and rename
 * are used after finish, and rename moves the file to its installer name within the same folder.
 */
#include "update/package_file.hpp"

#include <algorithm>
#include <system_error>

namespace velka::update {

namespace {

// The name while the package downloads; it gets the installer's name once it has been verified.
constexpr std::string_view kDownloadName = "download.part";

}  // namespace

Result<std::unique_ptr<PackageFile>, std::string> PackageFile::create(const std::filesystem::path& temp_root,
                                                                      bool take_digest) {
    auto folder = create_package_folder(temp_root);
    // Nothing exists on disk yet at this point, so there is nothing to clean up.
    if (!folder) return fail(std::move(folder).error());
    // Built with new because the constructor is private, which make_unique cannot reach.
    std::unique_ptr<PackageFile> file(
        new PackageFile(StagedPackage{*folder, *folder / std::string(kDownloadName)}));
    if (take_digest) file->hasher_.emplace();
    file->out_.open(file->staged_.file, std::ios::binary | std::ios::trunc);
    if (!file->out_) {
        // The folder already exists here, so it is removed before failing, leaving no empty
        // staging folder behind.
        remove_staged_package(file->staged_);
        return fail(std::string("cannot create the package file"));
    }
    return file;
}

Result<Ok, std::string> PackageFile::append(std::string_view piece) {
    const ByteView bytes = as_bytes(piece);
    // Only what still fits in the eight-byte head is copied. Example: a 5-byte first piece copies
    // 5, a 10-byte second piece copies 3, and later pieces copy 0.
    const std::size_t to_head = std::min(head_.size() - head_size_, bytes.size());
    std::copy_n(bytes.begin(), to_head, head_.begin() + static_cast<std::ptrdiff_t>(head_size_));
    head_size_ += to_head;
    if (hasher_) hasher_->update(bytes);
    // The size and digest count the piece before the write is checked. After a failed write they
    // therefore include bytes that may not be in the file.
    size_ += bytes.size();
    out_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    if (!out_) return fail(std::string("cannot write the package"));
    return Ok{};
}

Result<Ok, std::string> PackageFile::finish() {
    out_.close();
    if (out_.fail()) return fail(std::string("cannot write the package"));
    if (hasher_) digest_ = hasher_->finish();
    return Ok{};
}

std::optional<platform::MappedFile> PackageFile::map_bytes() const {
    auto mapped = platform::MappedFile::open(staged_.file);
    // A size other than what was downloaded means the file is no longer what was written.
    if (!mapped || mapped->bytes().size() != size_) return std::nullopt;
    return mapped;
}

Result<Ok, std::string> PackageFile::rename(std::string_view file_name) {
    const auto target = staged_.folder / std::string(file_name);
    std::error_code error;
    std::filesystem::rename(staged_.file, target, error);
    if (error) return fail("cannot name the package: " + error.message());
    staged_.file = target;
    return Ok{};
}

}  // namespace velka::update
