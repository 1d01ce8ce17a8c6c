#pragma once
// File-system questions answered with POSIX calls.

#include "platform/file_access.hpp"

namespace velka::platform {

class LinuxFileAccess final : public FileAccess {
  public:
    bool is_directory(const std::string& path) override;
    bool is_file(const std::string& path) override;
    std::optional<std::string> read_file(const std::string& path, std::size_t max_bytes) override;
};

}  // namespace velka::platform
