#include "net/compiled_bases.hpp"

#if !defined(VELKA_API_URL) || !defined(VELKA_WEB_URL) || !defined(VELKA_PUBLIC_HOST)
#error "the build must define VELKA_API_URL, VELKA_WEB_URL and VELKA_PUBLIC_HOST"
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

}  // namespace velka::net
