/*
 * Tests WindowsFileAccess on a scratch folder holding a Cyrillic-named folder and a 21-byte file
 * with a NUL inside. It checks how folders and files are told apart, that files are read whole up
 * to a byte limit, and that odd spellings of a path still work. Paths that cannot be used,
 * including pipes and devices, must give false or nullopt.
 */
#include "platform/windows/file_access_windows.hpp"
#include "windows_test_support.hpp"

#include <gtest/gtest.h>

#include <windows.h>

namespace velka::platform::windows {
namespace {

constexpr std::size_t kLimit = 1024;

class WindowsFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The non-ASCII folder name makes each UTF-8 path pass through the wide-character
        // conversion.
        ASSERT_TRUE(CreateDirectoryW((scratch.path() + L"\\Steam Бібліотека").c_str(), nullptr));
        const HANDLE file =
            CreateFileW((scratch.path() + L"\\Steam Бібліотека\\libraryfolders.vdf").c_str(), GENERIC_WRITE,
                        0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(file);
    }

    // Builds the UTF-8 form that WindowsFileAccess takes from a wide path relative to the scratch
    // folder.
    std::string path(const std::wstring& relative) const { return to_utf8(scratch.path() + relative); }

    testing::ScratchFolder scratch;
    WindowsFileAccess files;
    // The embedded NUL is byte 19 of 21, so a read that stopped at NUL would not compare equal.
    const std::string content = std::string("\"libraryfolders\"\n{\0}\n", 21);
};

TEST_F(WindowsFiles, TellsFoldersFromFilesAndReadsFilesWhole) {
    EXPECT_TRUE(files.is_directory(path(L"\\Steam Бібліотека")));
    EXPECT_FALSE(files.is_file(path(L"\\Steam Бібліотека")));
    EXPECT_TRUE(files.is_file(path(L"\\Steam Бібліотека\\libraryfolders.vdf")));
    EXPECT_FALSE(files.is_directory(path(L"\\Steam Бібліотека\\libraryfolders.vdf")));
    EXPECT_EQ(files.read_file(path(L"\\Steam Бібліотека\\libraryfolders.vdf"), kLimit), content);
    // Forward slashes and a different letter case name the same file on Windows.
    EXPECT_EQ(files.read_file(path(L"/steam бібліотека/LIBRARYFOLDERS.VDF"), kLimit), content);
    // A file is read up to the limit and no further.
    EXPECT_EQ(files.read_file(path(L"\\Steam Бібліотека\\libraryfolders.vdf"), content.size()), content);
    // The limit is the largest size accepted: with a limit of 21 the file reads whole, while at 20
    // the result is nullopt rather than a truncated file.
    EXPECT_EQ(files.read_file(path(L"\\Steam Бібліотека\\libraryfolders.vdf"), content.size() - 1),
              std::nullopt);
}

TEST_F(WindowsFiles, WhatCannotBeExaminedIsNeitherAndReadsAsNothing) {
    // The paths are: absent, under an absent parent, empty, a real folder followed by NUL and more
    // text, and a byte that is not valid UTF-8.
    for (const std::string& unusable :
         {path(L"\\absent"), path(L"\\absent\\deeper"), std::string(),
          path(L"\\Steam Бібліотека") + std::string("\0x", 2), path(L"\\Steam \xFF")}) {
        EXPECT_FALSE(files.is_directory(unusable));
        EXPECT_FALSE(files.is_file(unusable));
        EXPECT_EQ(files.read_file(unusable, kLimit), std::nullopt);
    }
    // An existing folder is not a file, so reading it gives nothing.
    EXPECT_EQ(files.read_file(path(L"\\Steam Бібліотека"), kLimit), std::nullopt);
}

TEST_F(WindowsFiles, APipeOrDeviceAtThePathIsRefusedWithoutWaiting) {
    const std::wstring pipe_name = L"\\\\.\\pipe\\" + *to_wide(testing::unique_name("velka-files"));
    // The pipe allows one instance and no client ever connects, so a read that opened and waited
    // on it would block.
    const HANDLE pipe =
        CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    EXPECT_EQ(files.read_file(to_utf8(pipe_name), kLimit), std::nullopt);
    EXPECT_FALSE(files.is_file(to_utf8(pipe_name)));
    CloseHandle(pipe);
    // Both the device path form and the bare reserved name NUL are refused.
    EXPECT_EQ(files.read_file("\\\\.\\NUL", kLimit), std::nullopt);
    EXPECT_FALSE(files.is_file("NUL"));
}

}  // namespace
}  // namespace velka::platform::windows
