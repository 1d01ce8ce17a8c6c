#pragma once
// Opens URLs and URIs with the desktop's default handler for their scheme (GIO): the browser for web
// pages, Steam for its connect URI. The URI goes to the handler as one argument; no shell is involved.

#include "platform/opener.hpp"

namespace velka::platform {

class GioOpener final : public Opener {
  public:
    // Refuses a text without a URI scheme (it would be taken as a local file) or with a NUL byte (the
    // handler would see only the part before it). May block briefly while the handler is started.
    Result<Ok, std::string> open(const std::string& uri) override;
};

}  // namespace velka::platform
