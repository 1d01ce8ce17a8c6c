/*
 * Answers file-system questions for Windows paths. Each path is converted to UTF-16 and opened
 * with CreateFileW, sharing read, write and delete with other processes, and an OpenFile closes
 * the handle on every return. is_directory and is_file share one attribute query, and read_file
 * reads in 64 KiB chunks up to a byte limit.
 */
#include "platform/windows/file_access_windows.hpp"

#include "platform/windows/wide_text.hpp"

#include <windows.h>

#include <cstdint>

namespace velka::platform::windows {

namespace {

class OpenFile {
  public:
    explicit OpenFile(HANDLE handle) : handle_(handle) {}
    ~OpenFile() {
        if (valid()) CloseHandle(handle_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opening the object itself (not the link) follows links and junctions; backup semantics lets a
// directory be opened too. Only the attributes are asked for.
std::optional<DWORD> attributes_of(const std::string& path) {
    const auto wide = to_wide(path);
    // A path that is empty or does not convert counts as nothing there, so both is_directory and
    // is_file answer false.
    if (!wide || wide->empty()) return std::nullopt;
    const OpenFile file(CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    // A pipe or character device at the path also counts as nothing.
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file.get(), &information)) return std::nullopt;
    return information.dwFileAttributes;
}

}  // namespace

bool WindowsFileAccess::is_directory(const std::string& path) {
    const auto attributes = attributes_of(path);
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WindowsFileAccess::is_file(const std::string& path) {
    const auto attributes = attributes_of(path);
    // Anything on disk that is not a directory counts as a file.
    return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> WindowsFileAccess::read_file(const std::string& path, std::size_t max_bytes) {
    const auto wide = to_wide(path);
    if (!wide || wide->empty()) return std::nullopt;
    const OpenFile file(CreateFileW(wide->c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
    LARGE_INTEGER size{};
    // A file that is larger than max_bytes is refused before any byte is read.
    if (!GetFileSizeEx(file.get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > max_bytes)
        return std::nullopt;
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return std::nullopt;
        // A successful read of zero bytes marks the end of the file.
        if (read == 0) return content;
        // The file may have grown since its size was asked.
        if (read > max_bytes - content.size()) return std::nullopt;
        content.append(buffer, read);
    }
}

}  // namespace velka::platform::windows
