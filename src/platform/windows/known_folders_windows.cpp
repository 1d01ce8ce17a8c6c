#include "platform/windows/known_folders_windows.hpp"

#include "platform/windows/wide_text.hpp"

// windows.h first: the other headers rely on its macros.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace velka::platform::windows {

std::optional<std::string> WindowsKnownFolders::roaming_app_data() {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path);
    std::optional<std::string> folder;
    if (SUCCEEDED(result) && path != nullptr) folder = to_utf8(path);
    // The shell allocates the text even on some failures; freeing a null pointer is allowed.
    CoTaskMemFree(path);
    return folder;
}

}  // namespace velka::platform::windows
