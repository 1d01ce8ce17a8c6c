#pragma once
// Shared by the Windows tests: names no other test uses, test programs built beside the tests, a scratch
// folder, and waiting for a process while the test thread keeps handling its window messages.

#include "platform/windows/wide_text.hpp"

#include <windows.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>

namespace velka::platform::windows::testing {

// Tests run in parallel in one wine prefix, which shares the registry, the credential store and the
// object namespace: every test takes names of its own.
inline std::string unique_name(const std::string& prefix) {
    std::random_device entropy;
    return prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(entropy());
}

inline std::wstring folder_of_this_program() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/"));
}

// A program built beside the test executables.
inline std::wstring test_program(const wchar_t* name) {
    return folder_of_this_program() + L"\\" + name;
}

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::wstring& name_prefix = L"velka-test") {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        path_ = std::wstring(temp) + name_prefix + L"-" + *to_wide(unique_name("scratch"));
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { remove_tree(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& path() const { return path_; }

  private:
    static void remove_tree(const std::wstring& folder) {
        WIN32_FIND_DATAW entry;
        const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = entry.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring child = folder + L"\\" + name;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    remove_tree(child);
                } else {
                    DeleteFileW(child.c_str());
                }
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring path_;
};

// Waits for `handle` while dispatching this thread's messages (a hand-over window on this thread must
// keep answering while the other process waits for it). The guard only keeps a broken test from
// hanging; nothing relies on it running out.
inline bool wait_pumping_messages(HANDLE handle, std::chrono::milliseconds guard = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        const DWORD woke =
            MsgWaitForMultipleObjects(1, &handle, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke != WAIT_OBJECT_0 + 1) return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

struct ProcessResult {
    bool finished = false;
    DWORD exit_code = 0;
};

// Runs `command_line` in `directory` (empty: this one) and waits for it to end, pumping messages.
inline ProcessResult run_process(std::wstring command_line, const std::wstring& directory = {}) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process)) {
        return {};
    }
    ProcessResult result;
    result.finished = wait_pumping_messages(process.hProcess);
    if (result.finished) {
        GetExitCodeProcess(process.hProcess, &result.exit_code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

}  // namespace velka::platform::windows::testing
