#pragma once
// UTF-8 <-> UTF-16 for Windows API calls. Windows texts may hold unpaired surrogates (file names,
// command lines), so the way back to UTF-8 never fails: each unpaired surrogate becomes U+FFFD.

#include <optional>
#include <string>
#include <string_view>

namespace velka::platform::windows {

// Nothing for text that is not well-formed UTF-8 or that holds a NUL (a Windows API would stop reading
// there and act on a different text than the one asked about).
std::optional<std::wstring> to_wide(std::string_view utf8);

std::string to_utf8(std::wstring_view wide);

}  // namespace velka::platform::windows
