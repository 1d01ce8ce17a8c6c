#pragma once
// Opens a URL or URI with the system's default handler (the browser for web pages, Steam for its
// connect URI). Implementations never go through a shell.

#include "core/result.hpp"

#include <string>

namespace velka::platform {

class Opener {
  public:
    virtual ~Opener() = default;
    // The failure text is for diagnostics only; it never reaches the user.
    virtual Result<Ok, std::string> open(const std::string& uri) = 0;
};

}  // namespace velka::platform
