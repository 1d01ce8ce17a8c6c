#pragma once
// How the machine writes file-system paths. Game detection builds and compares paths as text (the
// way Steam's own files hold them), so it needs to know which separator and which roots apply.

namespace velka::platform {

enum class PathStyle {
    // Drive letters and UNC shares, '\' as separator ('/' accepted and turned into '\').
    windows,
    // One root '/', '/' as separator; '\' is an ordinary file-name character.
    posix,
};

}  // namespace velka::platform
