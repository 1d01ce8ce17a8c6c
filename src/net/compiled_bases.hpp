#pragma once
// The texts the build fixes for the platform's services: the API and web bases exactly as given
// (VELKA_API_URL, VELKA_WEB_URL) and the platform's public DNS name. They are compiled in a library of
// their own (compiled_bases/), so that an executable can be linked with another set of texts without
// rebuilding anything else.

#include <string_view>

namespace velka::net {

std::string_view api_base_text();
std::string_view web_base_text();
std::string_view public_host();

}  // namespace velka::net
