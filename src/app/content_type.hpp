#pragma once
// The content type an embedded file is served with, chosen by its extension.

#include <string_view>

namespace velka::app {

// "application/octet-stream" for an extension the interface build does not produce.
std::string_view content_type_for(std::string_view path);

}  // namespace velka::app
