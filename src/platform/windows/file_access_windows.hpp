#pragma once
// File-system questions answered with Win32 calls on UTF-16 paths. Symbolic links and junctions are
// followed.

#include "platform/file_access.hpp"

namespace velka::platform::windows {

class WindowsFileAccess final : public FileAccess {
  public:
    bool is_directory(const std::string& path) override;
    bool is_file(const std::string& path) override;
    // Only files on disk are read: a pipe or device at the path is refused, never waited on.
    std::optional<std::string> read_file(const std::string& path, std::size_t max_bytes) override;
};

}  // namespace velka::platform::windows
