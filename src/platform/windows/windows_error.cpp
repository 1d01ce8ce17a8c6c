/*
 * Builds one failure line from an operation name and a Windows error code, adding the system's
 * text for the code when it has one.
 */
#include "platform/windows/windows_error.hpp"

#include "platform/windows/wide_text.hpp"

#include <windows.h>

namespace velka::platform::windows {

std::string describe_windows_error(std::string_view what, std::uint32_t code) {
    std::string text = std::string(what) + " failed: Windows error " + std::to_string(code);
    wchar_t buffer[512];
    // Language 0 lets the system choose; on failure the length is 0, so no parenthesized part is
    // added.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        code, 0, buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    std::wstring_view message(buffer, length);
    // Trailing line breaks, spaces and periods are stripped so the message sits on one line inside
    // the parentheses.
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.remove_suffix(1);
    }
    if (!message.empty()) text += " (" + to_utf8(message) + ")";
    return text;
}

}  // namespace velka::platform::windows
