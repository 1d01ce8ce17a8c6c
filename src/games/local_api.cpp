/*
 * Decides whether the platform is local by comparing the parsed API base host with three loopback
 * spellings.
 */
#include "games/local_api.hpp"

#include "formats/url.hpp"

namespace velka::games {

bool is_local_api(std::string_view api_base) {
    const auto url = net::parse_url(api_base);
    if (!url || !url->has_host()) return false;
    const std::string_view host = url->hostname();
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

}  // namespace velka::games
