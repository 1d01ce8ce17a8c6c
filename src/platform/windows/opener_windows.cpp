/*
 * Opens a URI through ShellExecuteExW with no verb, so the shell uses the handler registered for
 * its scheme. The text is converted to UTF-16 first, and COM is initialised for the length of the
 * call.
 */
#include "platform/windows/opener_windows.hpp"

#include "platform/windows/com_apartment.hpp"
#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_error.hpp"

// windows.h first: the other headers rely on its macros.
#include <windows.h>

#include <shellapi.h>

namespace velka::platform::windows {

Result<Ok, std::string> ShellOpener::open(const std::string& uri) {
    const auto target = to_wide(uri);
    // Rejected before the shell sees it: nothing is opened for a URI that does not convert.
    if (!target || target->empty())
        return fail(std::string("the URI is empty, not UTF-8 text or holds a NUL"));
    const ComApartment com;
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_FLAG_NO_UI;
    execute.lpVerb = nullptr;
    execute.lpFile = target->c_str();
    execute.lpParameters = nullptr;
    execute.lpDirectory = nullptr;
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute)) return fail(describe_windows_error("ShellExecuteExW", GetLastError()));
    return Ok{};
}

}  // namespace velka::platform::windows
