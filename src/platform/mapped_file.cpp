#include "platform/mapped_file.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <limits>

namespace velka::platform {

#if defined(_WIN32)

// The file stays open, shared for reading only, as long as it is mapped: nobody writes it meanwhile.
struct MappedFile::Mapping {
    HANDLE file = INVALID_HANDLE_VALUE;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    ~Mapping() {
        if (data != nullptr) UnmapViewOfFile(data);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
};

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    auto mapping = std::make_unique<Mapping>();
    mapping->file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mapping->file == INVALID_HANDLE_VALUE || GetFileType(mapping->file) != FILE_TYPE_DISK)
        return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(mapping->file, &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > std::numeric_limits<std::size_t>::max())
        return std::nullopt;
    // A mapping of nothing cannot be made; an empty file simply has no bytes.
    if (size.QuadPart == 0) return MappedFile(std::move(mapping));
    const HANDLE section = CreateFileMappingW(mapping->file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (section == nullptr) return std::nullopt;
    // The view keeps the section alive; its handle is not needed any more.
    const void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(section);
    if (view == nullptr) return std::nullopt;
    mapping->data = static_cast<const std::uint8_t*>(view);
    mapping->size = static_cast<std::size_t>(size.QuadPart);
    return MappedFile(std::move(mapping));
}

#else

struct MappedFile::Mapping {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    ~Mapping() {
        if (data != nullptr) munmap(const_cast<std::uint8_t*>(data), size);
    }
};

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    // Non-blocking, so that a FIFO at the path is refused below instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    auto mapping = std::make_unique<Mapping>();
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 0 &&
              static_cast<unsigned long long>(status.st_size) <= std::numeric_limits<std::size_t>::max();
    // A mapping of nothing cannot be made; an empty file simply has no bytes.
    if (ok && status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        ok = data != MAP_FAILED;
        if (ok) {
            mapping->data = static_cast<const std::uint8_t*>(data);
            mapping->size = size;
            // Read once, front to back.
            madvise(data, size, MADV_SEQUENTIAL);
        }
    }
    // The mapping holds the file by itself.
    close(fd);
    if (!ok) return std::nullopt;
    return MappedFile(std::move(mapping));
}

#endif

MappedFile::MappedFile(std::unique_ptr<Mapping> mapping) : mapping_(std::move(mapping)) {}
MappedFile::MappedFile(MappedFile&&) noexcept = default;
MappedFile& MappedFile::operator=(MappedFile&&) noexcept = default;
MappedFile::~MappedFile() = default;

std::span<const std::uint8_t> MappedFile::bytes() const {
    if (!mapping_ || mapping_->data == nullptr) return {};
    return {mapping_->data, mapping_->size};
}

}  // namespace velka::platform
