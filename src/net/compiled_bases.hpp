#pragma once
// The texts the build fixes for the platform's services: the API and web bases exactly as given
// (VELKA_API_URL, VELKA_WEB_URL), the platform's public DNS name, and the updater's manifest address and
// public key (VELKA_UPDATE_ENDPOINT, VELKA_UPDATE_PUBKEY). They are compiled in a library of their own
// (compiled_bases/), so that an executable can be linked with another set of texts without rebuilding
// anything else.

#include <string_view>

namespace velka::net {

std::string_view api_base_text();
std::string_view web_base_text();
std::string_view public_host();
std::string_view update_endpoint_text();
// Standard base64 of the minisign public-key file that update packages must be signed with.
std::string_view update_pubkey_text();

}  // namespace velka::net
