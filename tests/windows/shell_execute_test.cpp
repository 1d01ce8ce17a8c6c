/*
 * Tests that the shell opener and the installer starter start real processes. A copy of the
 * recorder program, placed in a scratch folder, serves as the URI handler or installer, and the
 * test waits for it to report the arguments it was started with. TestUriScheme registers a scheme
 * for that copy for the span of one test and deletes it again. The failure tests check that each
 * error text names the shell call that failed.
 */
#include "platform/windows/installer_starter_windows.hpp"
#include "platform/windows/opener_windows.hpp"
#include "recorder_copy.hpp"
#include "windows_test_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

namespace velka::platform::windows {
namespace {

using ::testing::ElementsAre;
using testing::RecorderCopy;
using testing::unique_name;

// A URI scheme of the test's own whose handler is a copy of the recorder. Registered among the
// machine's classes: wine 8 builds HKEY_CLASSES_ROOT from those alone, not from the user's.
class TestUriScheme {
  public:
    TestUriScheme(const std::string& scheme, const std::wstring& handler)
        : key_(L"Software\\Classes\\" + *to_wide(scheme)) {
        HKEY root = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root,
                        nullptr);
        set(root, nullptr, L"URL:velka test");
        set(root, L"URL Protocol", L"");
        HKEY command = nullptr;
        RegCreateKeyExW(root, L"shell\\open\\command", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &command,
                        nullptr);
        set(command, nullptr, L"\"" + handler + L"\" \"%1\"");
        RegCloseKey(command);
        RegCloseKey(root);
    }
    // Deletes the scheme key together with its shell\open\command subkeys, so no registration
    // outlives the test.
    ~TestUriScheme() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str()); }

  private:
    static void set(HKEY key, const wchar_t* name, const std::wstring& text) {
        // The size is in bytes and includes the terminating null: "" is stored as 2 bytes.
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    std::wstring key_;
};

TEST(ShellOpener, HandsTheUriToItsSchemesHandler) {
    testing::ScratchFolder scratch;
    // The process id keeps test processes running in parallel from registering the same scheme.
    const std::string scheme = "velka-test-" + std::to_string(GetCurrentProcessId());
    RecorderCopy handler(scratch.path(), L"uri-handler.exe");
    ASSERT_TRUE(handler.copied());
    // Declared after the handler so that it is destroyed first: the registration goes before the
    // copy and the scratch folder do.
    const TestUriScheme registered(scheme, handler.path());

    ShellOpener opener;
    // Brackets, colons, a query and a percent escape must all reach the handler exactly as given,
    // with nothing escaped or decoded along the way.
    const std::string uri = scheme + "://connect/[2001:db8::5]:27015?x=%20y";
    const auto opened = opener.open(uri);
    ASSERT_TRUE(opened) << opened.error();
    const auto start = handler.wait_for_start();
    ASSERT_TRUE(start);
    EXPECT_THAT(start->arguments, ElementsAre(uri));
}

TEST(ShellOpener, FailsWithATextForWhatCannotBeOpened) {
    ShellOpener opener;
    // A scheme that nothing registers must fail, and the error must mention ShellExecuteExW.
    const auto unknown = opener.open("velka-unregistered-" + std::to_string(GetCurrentProcessId()) + ":x");
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.error().find("ShellExecuteExW"), std::string::npos);
    EXPECT_FALSE(opener.open(std::string("https://example.invalid/\0x", 26)));
    EXPECT_FALSE(opener.open(""));
}

TEST(ShellInstallerStarter, StartsTheInstallerWithItsParameters) {
    testing::ScratchFolder scratch(L"velka update");  // a temporary folder with a space in its name
    // A unique file name keeps parallel runs from colliding on the installer copy.
    RecorderCopy installer(scratch.path(), L"velka-" + *to_wide(unique_name("u")) + L"-installer.exe");
    ASSERT_TRUE(installer.copied());

    ShellInstallerStarter starter;
    // The expected arguments show that the quoted "a b" arrives as one argument without its
    // quotes.
    const auto started = starter.start(InstallerProgram::package, to_utf8(installer.path()),
                                       "/P /UPDATE /R /ARGS --foo \"a b\"");
    ASSERT_TRUE(started) << started.error();
    const auto start = installer.wait_for_start();
    ASSERT_TRUE(start);
    EXPECT_THAT(start->arguments, ElementsAre("/P", "/UPDATE", "/R", "/ARGS", "--foo", "a b"));
}

TEST(ShellInstallerStarter, RefusesAMissingPackage) {
    testing::ScratchFolder scratch;
    ShellInstallerStarter starter;
    // The folder exists but the file does not, and the error is expected to mention ShellExecuteW.
    const auto started = starter.start(InstallerProgram::package,
                                       to_utf8(scratch.path() + L"\\gone-installer.exe"), "/P /UPDATE");
    ASSERT_FALSE(started);
    EXPECT_NE(started.error().find("ShellExecuteW"), std::string::npos);
}

TEST(ShellInstallerStarter, TakesMsiexecFromTheSystemFolder) {
    wchar_t system[MAX_PATH];
    // A length of 0 means the call failed.
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_GT(length, 0u);
    const auto msiexec = system_msiexec_path();
    ASSERT_TRUE(msiexec);
    // The expected path is the system folder joined with msiexec.exe, not a match found through a
    // search path.
    EXPECT_EQ(*msiexec, std::wstring(system, length) + L"\\msiexec.exe");
    EXPECT_NE(GetFileAttributesW(msiexec->c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace velka::platform::windows
