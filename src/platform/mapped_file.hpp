#pragma once
// A whole file mapped read-only into memory: its bytes read as one span without a buffer of their size,
// each page coming from the file when it is first touched (and, being file pages, given back to the
// system under pressure rather than swapped). The mapping is the operating system's own, so both
// back-ends live in mapped_file.cpp. Blocking: run on the blocking pool.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace velka::platform {

class MappedFile {
  public:
    // The regular file at `path`, mapped whole; nothing when it cannot be opened or mapped. An empty
    // file maps to no bytes.
    static std::optional<MappedFile> open(const std::filesystem::path& path);

    MappedFile(MappedFile&&) noexcept;
    MappedFile& operator=(MappedFile&&) noexcept;
    ~MappedFile();

    std::span<const std::uint8_t> bytes() const;

  private:
    struct Mapping;
    explicit MappedFile(std::unique_ptr<Mapping> mapping);
    std::unique_ptr<Mapping> mapping_;
};

}  // namespace velka::platform
