#pragma once
// Opens URLs and URIs with the handler Windows has for their scheme, through ShellExecuteExW with the
// default verb: the browser for web pages, Steam for its connect URI.

#include "platform/opener.hpp"

namespace velka::platform::windows {

class ShellOpener final : public Opener {
  public:
    // No program is named, no parameters, no working folder, the normal show state. The shell shows no
    // error dialog of its own: the failure goes back to the command, which tells the user. May block
    // briefly while the handler starts.
    Result<Ok, std::string> open(const std::string& uri) override;
};

}  // namespace velka::platform::windows
