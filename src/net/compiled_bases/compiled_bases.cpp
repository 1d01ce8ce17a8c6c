/*
 * Returns each build-defined text as a string_view. The #error stops compilation when any of the
 * five macros is undefined, so a missing base is caught at build time rather than at run time.
 */
#include "net/compiled_bases.hpp"

#if !defined(VELKA_API_URL) || !defined(VELKA_WEB_URL) || !defined(VELKA_PUBLIC_HOST) || \
    !defined(VELKA_UPDATE_ENDPOINT) || !defined(VELKA_UPDATE_PUBKEY)
#error "the build must define VELKA_API_URL, VELKA_WEB_URL, VELKA_PUBLIC_HOST and the VELKA_UPDATE_ texts"
#endif

namespace velka::net {

std::string_view api_base_text() {
    return VELKA_API_URL;
}

std::string_view web_base_text() {
    return VELKA_WEB_URL;
}

std::string_view public_host() {
    return VELKA_PUBLIC_HOST;
}

std::string_view update_endpoint_text() {
    return VELKA_UPDATE_ENDPOINT;
}

std::string_view update_pubkey_text() {
    return VELKA_UPDATE_PUBKEY;
}

}  // namespace velka::net
