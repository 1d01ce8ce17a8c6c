#pragma once
// Test double: a Windows file system inside a folder of the test machine. Windows path texts map to
// host paths below the sandbox ("C:\Steam" to <sandbox>/c/steam, "\\server\share\x" to
// <sandbox>/unc/server/share/x), letter case ignored as on Windows. Relative texts resolve against a
// working directory the way Windows resolves them, so a test can tell whether code asked about one.
// Every path asked about is recorded.

#include "platform/file_access.hpp"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velka::platform {

class SandboxFiles final : public FileAccess {
  public:
    explicit SandboxFiles(std::filesystem::path sandbox, std::string working_directory = "C:\\work");

    // The host path a Windows path text stands for; empty when the text cannot name a file.
    std::filesystem::path host_path(std::string_view windows_path) const;

    // Set-up helpers, in Windows path texts. Parents are created as needed.
    void create_directory(std::string_view windows_path) const;
    void write_file(std::string_view windows_path, std::string_view content) const;

    bool is_directory(const std::string& path) override;
    bool is_file(const std::string& path) override;
    std::optional<std::string> read_file(const std::string& path, std::size_t max_bytes) override;

    std::vector<std::string> asked() const;

  private:
    void record(const std::string& path);

    std::filesystem::path sandbox_;
    std::string working_directory_;
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
};

}  // namespace velka::platform
