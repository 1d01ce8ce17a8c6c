/*
 * Checks WindowsKnownFolders on the real user profile. The roaming folder must match the APPDATA
 * environment value and exist as a directory. The window state file must then be saved and loaded
 * beneath it, under the application identifier.
 */
#include "desktop/window_state_file.hpp"
#include "platform/windows/known_folders_windows.hpp"
#include "platform/windows/wide_text.hpp"
#include "windows_test_support.hpp"

#include <gtest/gtest.h>

#include <windows.h>

namespace velka::platform::windows {
namespace {

TEST(WindowsKnownFolders, RoamingAppDataIsTheUsersExistingRoamingFolder) {
    WindowsKnownFolders folders;
    const std::optional<std::string> roaming = folders.roaming_app_data();
    ASSERT_TRUE(roaming.has_value());

    // The shell and the environment of the logon agree on where it is.
    wchar_t from_environment[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", from_environment, MAX_PATH);
    ASSERT_GT(length, 0u);
    // A length at or above the buffer size means the value did not fit, so the comparison would be
    // meaningless.
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    EXPECT_EQ(*roaming, to_utf8(std::wstring_view(from_environment, length)));

    const DWORD attributes = GetFileAttributesW(to_wide(*roaming)->c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(WindowsKnownFolders, TheWindowStateFileLivesInTheApplicationsRoamingFolder) {
    const auto roaming = WindowsKnownFolders().roaming_app_data();
    ASSERT_TRUE(roaming);
    const std::string identifier = testing::unique_name("com.example.velka-test");
    // The file is expected at <roaming>\<identifier>\.window-state.json, which is checked directly
    // below.
    const auto file = desktop::window_state_file(desktop::utf8_path(*roaming), identifier);

    desktop::WindowState state;
    state.width = 1180;
    state.height = 760;
    ASSERT_TRUE(desktop::save_window_states(file, {{"main", state}}));
    const std::wstring expected = *to_wide(*roaming + "\\" + identifier + "\\.window-state.json");
    EXPECT_NE(GetFileAttributesW(expected.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(desktop::load_window_states(file), (desktop::WindowStates{{"main", state}}));

    // The file goes first, because RemoveDirectoryW removes only an empty folder.
    DeleteFileW(expected.c_str());
    RemoveDirectoryW(to_wide(*roaming + "\\" + identifier)->c_str());
}

}  // namespace
}  // namespace velka::platform::windows
