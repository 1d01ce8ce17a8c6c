/*
 * Tests the Windows single-instance guard. A first start creates a hand-over window, and a later
 * start sends its working directory and arguments to that window with WM_COPYDATA. The fixture
 * starts the first instance inside the test process, appending each delivered Handover to
 * `received`. It runs handover_peer.exe as the second launcher through run_process, which keeps
 * pumping this thread's messages so the in-process window can answer while the test waits. The
 * mutex name, window class and window title all derive from a per-test identifier plus fixed
 * suffixes.
 */
#include "desktop/handover_message.hpp"
#include "platform/windows/single_instance_windows.hpp"
#include "windows_test_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace velka::platform::windows {
namespace {

using desktop::Handover;
using desktop::InstanceRole;
using namespace std::string_literals;
using testing::run_process;
using testing::test_program;
using testing::unique_name;

class WindowsSingleInstance : public ::testing::Test {
  protected:
    Result<SingleInstanceStart, std::string> start_first() {
        SingleInstanceSettings settings;
        settings.identifier = identifier;
        settings.payload = handover_payload_for_process();
        // Tests read `received` right after their sends return, so each hand-over must be appended
        // by the time the window has handled its message.
        return start_single_instance(settings,
                                     [this](Handover handover) { received.push_back(std::move(handover)); });
    }

    // The peer program started as a second launcher would be, with extra arguments.
    testing::ProcessResult run_peer(const std::wstring& extra, const std::wstring& directory = {}) {
        // The identifier is the peer's first argument, so the peer targets the same names as this
        // fixture's first instance.
        return run_process(
            L"\"" + test_program(L"handover_peer.exe") + L"\" " + *to_wide(identifier) + L" " + extra,
            directory);
    }

    std::string identifier = unique_name("com.example.velka-test");
    std::vector<Handover> received;
};

TEST_F(WindowsSingleInstance, ASecondStartHandsOverItsDirectoryAndArgumentsAndEndsWithZero) {
    auto first = start_first();
    ASSERT_TRUE(first) << first.error();
    ASSERT_EQ(first->role, InstanceRole::first);

    testing::ScratchFolder scratch;
    // A Cyrillic folder name checks that a non-ASCII working directory makes the round trip to
    // UTF-8 intact.
    const std::wstring directory = scratch.path() + L"\\Робоча тека";
    ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
    // Passes "--x", the quoted "a b" and an empty quoted argument, which must arrive as an empty
    // string.
    const auto peer = run_peer(L"--x \"a b\" \"\"", directory);
    ASSERT_TRUE(peer.finished);
    EXPECT_EQ(peer.exit_code, 0u);

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].working_directory, to_utf8(directory));
    // The peer's own path and the identifier come first, ahead of the extra arguments.
    EXPECT_THAT(received[0].arguments, ::testing::ElementsAre(to_utf8(test_program(L"handover_peer.exe")),
                                                              identifier, "--x", "a b", ""));
}

TEST_F(WindowsSingleInstance, TheHandOverWindowHasItsFixedClassTitleAndStyles) {
    auto first = start_first();
    ASSERT_TRUE(first && first->role == InstanceRole::first);
    const auto window = static_cast<HWND>(first->guard->window());

    // The class name ends in "-sic" and the title in "-siw", and a search by both must find this
    // exact window.
    EXPECT_EQ(FindWindowW(to_wide(identifier + "-sic")->c_str(), to_wide(identifier + "-siw")->c_str()),
              window);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
              static_cast<DWORD>(WS_EX_NOACTIVATE | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_TOOLWINDOW));
    // Windows adds WS_CLIPSIBLINGS to every top-level window by itself.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & ~static_cast<DWORD>(WS_CLIPSIBLINGS),
              static_cast<DWORD>(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(GetParent(window), nullptr);
}

TEST_F(WindowsSingleInstance, TheWindowTakesBothFormatsAndAnswersEveryCopyWithTrue) {
    auto first = start_first();
    ASSERT_TRUE(first && first->role == InstanceRole::first);
    const auto window = static_cast<HWND>(first->guard->window());
    const auto send = [&](ULONG_PTR format, const std::string& data, bool null_data = false) {
        COPYDATASTRUCT message{format, static_cast<DWORD>(data.size()),
                               null_data ? nullptr : const_cast<char*>(data.data())};
        return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&message));
    };

    // Traced from the expected results. Format 7 is answered with TRUE but delivers nothing.
    // Format 1542 splits on '|' and stops at the first null, so "D:\dir|a|b\0c|d" gives D:\dir
    // with arguments a and b. Format 1543 with "dir\0" gives dir with one empty argument. Null
    // data gives an empty directory and no arguments.
    EXPECT_EQ(send(7, "dir\0a"s), TRUE);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(send(1542, "D:\\dir|a|b\0c|d"s), TRUE);
    EXPECT_EQ(send(1543, "dir\0"s), TRUE);
    EXPECT_EQ(send(1543, "ignored", /*null_data=*/true), TRUE);
    EXPECT_EQ(received, (std::vector<Handover>{{"D:\\dir", {"a", "b"}}, {"dir", {""}}, {"", {}}}));
}

TEST_F(WindowsSingleInstance, WithTheMutexTakenButNoWindowTheNextStartRunsInFull) {
    // Another instance between creating its mutex and its window.
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, to_wide(identifier + "-sim")->c_str());
    ASSERT_NE(mutex, nullptr);
    const auto peer = run_peer(L"");
    ASSERT_TRUE(peer.finished);
    // The peer's exit code of 11 here, 10 when the first instance has ended, and 0 after a
    // hand-over tell the three outcomes apart.
    EXPECT_EQ(peer.exit_code, 11u);
    CloseHandle(mutex);
}

TEST_F(WindowsSingleInstance, WhenTheFirstInstanceEndsTheNextStartIsTheFirst) {
    {
        auto first = start_first();
        ASSERT_TRUE(first && first->role == InstanceRole::first);
    }
    const auto peer = run_peer(L"");
    ASSERT_TRUE(peer.finished);
    EXPECT_EQ(peer.exit_code, 10u);
}

}  // namespace
}  // namespace velka::platform::windows
