/*
 * Starts an installer through ShellExecuteW with the verb "open". For msiexec the program is the
 * system folder's msiexec.exe; otherwise it is the package path itself. The parameters are passed
 * as given, or none when they are empty, and COM is set up on the thread for the length of the
 * call.
 */
#include "platform/windows/installer_starter_windows.hpp"

#include "platform/windows/com_apartment.hpp"
#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_error.hpp"

// windows.h first: the other headers rely on its macros.
#include <windows.h>

#include <shellapi.h>

namespace velka::platform::windows {

std::optional<std::wstring> system_msiexec_path() {
    // Called with no buffer, GetSystemDirectoryW returns the size it needs, counting the
    // terminating NUL.
    const UINT needed = GetSystemDirectoryW(nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring folder(needed, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), needed);
    // On success the length leaves out the NUL, so it must be below needed. A result of needed or
    // more means the buffer was too small for the folder.
    if (length == 0 || length >= needed) return std::nullopt;
    folder.resize(length);
    return folder + L"\\msiexec.exe";
}

Result<Ok, std::string> ShellInstallerStarter::start(InstallerProgram program,
                                                     const std::string& package_path,
                                                     const std::string& parameters) {
    std::optional<std::wstring> file;
    if (program == InstallerProgram::msiexec) {
        file = system_msiexec_path();
        if (!file) return fail(describe_windows_error("GetSystemDirectoryW", GetLastError()));
    } else {
        file = to_wide(package_path);
        if (!file || file->empty()) return fail(std::string("the package path is not usable text"));
    }
    const auto wide_parameters = to_wide(parameters);
    // Checked before the shell is called, so nothing starts with parameters that did not convert.
    if (!wide_parameters) return fail(std::string("the parameters are not usable text"));

    const ComApartment com;
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", file->c_str(),
                      wide_parameters->empty() ? nullptr : wide_parameters->c_str(), nullptr, SW_SHOW);
    // Above 32 means started; anything else is an error code of the old shell's kind.
    const auto code = reinterpret_cast<INT_PTR>(result);
    if (code <= 32) return fail(describe_windows_error("ShellExecuteW", static_cast<std::uint32_t>(code)));
    return Ok{};
}

}  // namespace velka::platform::windows
