/*
 * Decides whether this process is the first instance by creating a named mutex with initial
 * ownership. The first instance keeps the mutex and a hidden window whose procedure decodes each
 * WM_COPYDATA hand-over and passes it to a callback. That callback sits in a heap Receiver whose
 * address travels through CreateWindowExW into the window's GWLP_USERDATA. A later start closes
 * its mutex handle, finds that window by class and title, and sends it the payload with a timeout.
 */
#include "platform/windows/single_instance_windows.hpp"

#include "desktop/handover_message.hpp"
#include "desktop/single_instance_names.hpp"
#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_error.hpp"

// windows.h first: the other headers rely on its macros.
#include <windows.h>

#include <shellapi.h>

#include <vector>

namespace velka::platform::windows {

namespace {

// The window takes no activation or mouse input, and the tool-window style keeps it off the
// taskbar.
constexpr DWORD kHandoverWindowExStyle =
    WS_EX_NOACTIVATE | WS_EX_TRANSPARENT | WS_EX_LAYERED | WS_EX_TOOLWINDOW;
// Applied by open_window after creation, since CreateWindowExW is given a style of 0.
constexpr LONG_PTR kHandoverWindowStyle = WS_POPUP | WS_VISIBLE;

// Held on the heap by the guard, so its address stays fixed while the window keeps it in
// GWLP_USERDATA.
struct Receiver {
    desktop::HandoverCallback callback;
};

LRESULT CALLBACK handover_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            // lpCreateParams is the receiver_.get() that open_window passes as the creation
            // parameter.
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
            return 0;
        }
        case WM_DESTROY:
            // After this, a message that still reaches the window finds no receiver and is
            // ignored.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            return 0;
        case WM_COPYDATA: {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            auto* receiver = reinterpret_cast<Receiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            // TRUE is returned whether or not anything was delivered.
            if (data == nullptr || receiver == nullptr || !receiver->callback) return TRUE;
            // A null lpData becomes an empty view, so decode_handover still gets the format tag in
            // dwData.
            const std::string_view bytes =
                data->lpData != nullptr
                    ? std::string_view(static_cast<const char*>(data->lpData), data->cbData)
                    : std::string_view();
            // A hand-over that decode_handover cannot read yields nothing, and the callback is
            // skipped.
            auto handover = desktop::decode_handover(data->dwData, bytes);
            if (handover) {
                // Nothing may unwind through the system's frames that called us.
                try {
                    receiver->callback(std::move(*handover));
                } catch (...) {
                }
            }
            return TRUE;
        }
        default:
            return DefWindowProcW(window, message, wparam, lparam);
    }
}

class HandoverWindowGuard final : public SingleInstanceGuard {
  public:
    // Takes over the mutex handle that start_single_instance created already owned by this thread.
    HandoverWindowGuard(HANDLE mutex, std::wstring window_class, std::unique_ptr<Receiver> receiver)
        : mutex_(mutex), class_(std::move(window_class)), receiver_(std::move(receiver)) {}

    // Window before class, because a class cannot be unregistered while windows of it exist; the
    // mutex goes last, so a later start finds it free only once the window is gone. ReleaseMutex
    // must run on the owning thread.
    ~HandoverWindowGuard() override {
        if (window_ != nullptr) DestroyWindow(window_);
        if (registered_) UnregisterClassW(class_.c_str(), GetModuleHandleW(nullptr));
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }

    // registered_ and window_ are set as each step succeeds, so on failure the destructor undoes
    // only what was made.
    Result<Ok, std::string> open_window(const std::wstring& title) {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = handover_window_procedure;
        window_class.hInstance = instance;
        window_class.lpszClassName = class_.c_str();
        if (RegisterClassExW(&window_class) == 0)
            return fail(describe_windows_error("RegisterClassExW", GetLastError()));
        registered_ = true;
        // Zero position and size; the receiver pointer is the creation parameter that WM_CREATE
        // stores.
        window_ = CreateWindowExW(kHandoverWindowExStyle, class_.c_str(), title.c_str(), 0, 0, 0, 0, 0,
                                  nullptr, nullptr, instance, receiver_.get());
        if (window_ == nullptr) return fail(describe_windows_error("CreateWindowExW", GetLastError()));
        SetWindowLongPtrW(window_, GWL_STYLE, kHandoverWindowStyle);
        return Ok{};
    }

    void* window() const override { return window_; }

  private:
    HANDLE mutex_;
    std::wstring class_;
    std::unique_ptr<Receiver> receiver_;
    bool registered_ = false;
    HWND window_ = nullptr;
};

// The first call reports the size including the terminator and the second the length without it.
// For C:\a, needed is 5 and length is 4. A length not below needed means the buffer was too small,
// as when the directory changes between the calls, and gives an empty result.
std::string current_directory() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return {};
    std::wstring directory(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, directory.data());
    if (length == 0 || length >= needed) return {};
    directory.resize(length);
    return to_utf8(directory);
}

// A failed split gives an empty list; the array from CommandLineToArgvW is freed with LocalFree.
std::vector<std::string> command_line() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (split == nullptr) return arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(to_utf8(split[i]));
    LocalFree(split);
    return arguments;
}

}  // namespace

std::string handover_payload_for_process() {
    return desktop::encode_handover(current_directory(), command_line());
}

Result<SingleInstanceStart, std::string> start_single_instance(const SingleInstanceSettings& settings,
                                                               desktop::HandoverCallback on_handover) {
    // A name that to_wide rejects, such as one with a NUL, fails the start before any Windows
    // object exists.
    const desktop::SingleInstanceNames names = desktop::single_instance_names(settings.identifier);
    const auto mutex_name = to_wide(names.mutex);
    const auto class_name = to_wide(names.window_class);
    const auto title = to_wide(names.window_title);
    if (!mutex_name || !class_name || !title)
        return fail(std::string("the application identifier is not usable text"));

    const HANDLE mutex = CreateMutexW(nullptr, TRUE, mutex_name->c_str());
    if (mutex == nullptr) return fail(describe_windows_error("CreateMutexW", GetLastError()));

    // With the mutex already present, the handle is valid but ownership is not granted, so it is
    // only closed.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        const HWND running = FindWindowW(class_name->c_str(), title->c_str());
        // The mutex is held but no window is found, as while the first instance is still opening
        // it.
        if (running == nullptr) return SingleInstanceStart{desktop::InstanceRole::unreachable_first, nullptr};
        DWORD process = 0;
        GetWindowThreadProcessId(running, &process);
        // The running instance is about to raise its window; only the foreground process may let it.
        if (process != 0) AllowSetForegroundWindow(process);
        COPYDATASTRUCT message{};
        message.dwData = static_cast<ULONG_PTR>(desktop::kHandoverFormat);
        message.cbData = static_cast<DWORD>(settings.payload.size());
        // The field is non-const; the payload is only read.
        message.lpData = const_cast<char*>(settings.payload.data());
        DWORD_PTR answer = 0;
        // Whether it arrived within the time is not examined: an instance runs, and it is the one to show.
        SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&message), SMTO_NORMAL,
                            static_cast<UINT>(settings.send_timeout.count()), &answer);
        return SingleInstanceStart{desktop::InstanceRole::handed_over, nullptr};
    }

    // The guard is built before the window, so a failure in open_window still releases the mutex
    // and unregisters the class when the guard is destroyed.
    auto guard = std::make_unique<HandoverWindowGuard>(
        mutex, *class_name, std::make_unique<Receiver>(Receiver{std::move(on_handover)}));
    if (auto opened = guard->open_window(*title); !opened) return fail(std::move(opened).error());
    return SingleInstanceStart{desktop::InstanceRole::first, std::move(guard)};
}

}  // namespace velka::platform::windows
