/*
 * Takes the single-instance lock with a non-blocking exclusive flock on a file that is created if
 * absent, and holds it through the open descriptor: the lock lasts while an InstanceLock owns that
 * descriptor, and moves pass it on, leaving -1 behind.
 */
#include "platform/linux/single_instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace velka::platform {

Result<std::optional<InstanceLock>, std::string> InstanceLock::try_acquire(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) return fail("cannot open " + path + ": " + std::strerror(errno));
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return std::optional<InstanceLock>(InstanceLock(fd));
        const int error = errno;
        // Interrupted by a signal: try again with the same descriptor.
        if (error == EINTR) continue;
        ::close(fd);
        if (error == EWOULDBLOCK) return std::optional<InstanceLock>();
        return fail("cannot lock " + path + ": " + std::strerror(error));
    }
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace velka::platform
