/*
 * Owns one fresh folder for a test: mkdtemp turns the six trailing X's of the pattern into a
 * unique name, files and subfolders are then made below it by relative path, and the destructor
 * removes the whole tree. read_fixture reads a named file from the test data folder whole, in
 * binary.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace velka::games::testing {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velka-games-XXXXXX").string();
        // mkdtemp rewrites the X's inside the string's own buffer, so pattern holds the created
        // folder's name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload of remove_all reports a filesystem error instead of throwing it
        // out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so that only one object owns, and later removes, the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string text() const { return path_.string(); }

    // Writes a file below the folder, creating its parents.
    void write(const std::filesystem::path& relative, std::string_view content) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    void make_folder(const std::filesystem::path& relative) const {
        std::filesystem::create_directories(path_ / relative);
    }

  private:
    std::filesystem::path path_;
};

inline std::string read_fixture(std::string_view name) {
    std::ifstream in(std::filesystem::path(VELKA_TEST_DATA_DIR) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace velka::games::testing
