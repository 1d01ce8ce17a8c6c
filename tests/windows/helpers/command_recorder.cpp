// Stands in for a program that the shell starts (a URI handler, an update installer). It writes its
// command line to "<its own path>.txt" (the whole line first, then each argument after the program path,
// one per line, as UTF-8) and then sets the event "velka-recorder-<its own file name>", so that a test
// copies it under a name of its own and waits for that event.
#include "platform/windows/wide_text.hpp"

#include <windows.h>

#include <shellapi.h>

#include <string>

using velka::platform::windows::to_utf8;

int main() {
    wchar_t self[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4) return 2;
    const std::wstring path(self, length);

    std::string record = to_utf8(GetCommandLineW()) + "\n";
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; arguments != nullptr && i < count; ++i) record += to_utf8(arguments[i]) + "\n";
    LocalFree(arguments);

    // Written whole under another name first: the test reads the record only once it is complete.
    const std::wstring partial = path + L".part";
    const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || !MoveFileExW(partial.c_str(), (path + L".txt").c_str(), MOVEFILE_REPLACE_EXISTING)) return 4;

    const std::wstring event_name = L"velka-recorder-" + path.substr(path.find_last_of(L"\\/") + 1);
    const HANDLE done = OpenEventW(EVENT_MODIFY_STATE, FALSE, event_name.c_str());
    if (done == nullptr) return 5;
    SetEvent(done);
    CloseHandle(done);
    return 0;
}
