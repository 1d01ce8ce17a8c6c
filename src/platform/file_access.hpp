#pragma once
// Read-only questions about the file system, asked with path texts in the machine's own style
// (see path_style.hpp). Every call blocks: callers run it on the blocking pool.

#include <cstddef>
#include <optional>
#include <string>

namespace velka::platform {

class FileAccess {
  public:
    virtual ~FileAccess() = default;

    // The path names an existing object of that kind, following symbolic links and junctions. A path
    // that cannot be examined (no access, an embedded NUL, a malformed name) is neither.
    virtual bool is_directory(const std::string& path) = 0;
    virtual bool is_file(const std::string& path) = 0;

    // The whole content of a regular file, byte for byte; nothing when the path is not a regular file,
    // the read fails, or the file holds more than `max_bytes` (then no more than that is ever read). It
    // never waits on a pipe or device that happens to sit at the path.
    virtual std::optional<std::string> read_file(const std::string& path, std::size_t max_bytes) = 0;
};

}  // namespace velka::platform
