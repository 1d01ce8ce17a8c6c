/*
 * Gives each test its own temporary folder with a random name and removes it, contents included,
 * when the object is destroyed. The static read and write helpers read a whole file or write one,
 * creating any missing parent folders.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace velka::desktop {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() /
                ("velka-desktop-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        std::filesystem::create_directories(path_);
    }
    // The error_code form reports a failure instead of throwing from the destructor.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, because two copies would both remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // The buffer is sized by file_size first, so a missing file makes file_size throw.
        std::string content(static_cast<std::size_t>(std::filesystem::file_size(file)), '\0');
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
        return content;
    }
    static void write(const std::filesystem::path& file, const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace velka::desktop
