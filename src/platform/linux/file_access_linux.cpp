#include "platform/linux/file_access_linux.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>

namespace velka::platform {

namespace {

// stat() follows symbolic links, as the detection rules want. A text with an embedded NUL would name
// a different path than the one asked about, so it names none.
bool stat_path(const std::string& path, struct stat& info) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    return ::stat(path.c_str(), &info) == 0;
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

bool LinuxFileAccess::is_directory(const std::string& path) {
    struct stat info {};
    return stat_path(path, info) && S_ISDIR(info.st_mode);
}

bool LinuxFileAccess::is_file(const std::string& path) {
    struct stat info {};
    return stat_path(path, info) && S_ISREG(info.st_mode);
}

std::optional<std::string> LinuxFileAccess::read_file(const std::string& path, std::size_t max_bytes) {
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    // Non-blocking open: a FIFO placed where a file is expected must not stall the blocking pool; it is
    // refused just below, as is anything else that is not a regular file.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) return std::nullopt;

    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return content;
        // The file may have grown since its size was asked.
        if (static_cast<std::size_t>(n) > max_bytes - content.size()) return std::nullopt;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace velka::platform
