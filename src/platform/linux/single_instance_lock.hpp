#pragma once
// The lock that makes one process the running instance: an exclusive lock on a file in the private
// folder. The kernel drops it when the process ends in any way, so a killed instance leaves no lock
// behind (only its lock file, which is harmless).

#include "core/result.hpp"

#include <optional>
#include <string>

namespace velka::platform {

class InstanceLock {
  public:
    // The lock when it was free; nothing when another process holds it; an error when the file cannot
    // be opened.
    static Result<std::optional<InstanceLock>, std::string> try_acquire(const std::string& path);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

  private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace velka::platform
