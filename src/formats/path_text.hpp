#pragma once
// Paths as texts, the way Steam's files, the registry and the detection result hold them. Nothing here
// touches the file system.

#include "platform/path_style.hpp"

#include <string>
#include <string_view>

namespace velka::games {

using platform::PathStyle;

// Windows: every '/' becomes '\', trailing '\' are removed, and a text left ending in ':' (a bare drive)
// gets one '\' back: "C:/Games/Steam/" gives "C:\Games\Steam", "C:" and "C:\" give "C:\", "\" gives "".
// Nothing else changes (letter case, inner doubled separators, "." and "..", white space).
// POSIX: trailing '/' are removed, except that a root of slashes alone stays "/".
std::string normalize_path(std::string_view path, PathStyle style);

// The base, a separator and one relative component. No separator is inserted when the base is empty or
// already ends with one (Windows: '\' or '/'), nor, on Windows, after a bare drive ("C:" gives the
// drive-relative "C:steamapps").
std::string join_path(std::string_view base, std::string_view component, PathStyle style);

// Whether the text names a place without reference to a current directory or drive. Windows: a drive
// letter, ':' and a separator ("C:\..."), or a UNC path ("\\server\..."). POSIX: a leading '/'.
// A relative text would be looked up wherever the process happens to run, so detection ignores it.
bool is_absolute_path(std::string_view path, PathStyle style);

// The text detection compares paths by: the normalised path, lower-cased on Windows, whose file
// systems ignore letter case.
std::string path_compare_key(std::string_view path, PathStyle style);

}  // namespace velka::games
