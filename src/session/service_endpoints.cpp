/*
 * Builds the session's endpoint record in one of two ways: from the compiled-in origins together
 * with their validation outcome, or, for tests, from two given origins that are taken as valid.
 */
#include "session/service_endpoints.hpp"

#include "net/service_origins.hpp"

namespace velka::session {

ServiceEndpoints ServiceEndpoints::from_build() {
    return {.config_error = net::config_error(),
            .api_base = std::string(net::api_base()),
            .web_base = std::string(net::web_base()),
            .api_base_text = std::string(net::api_base_text())};
}

ServiceEndpoints ServiceEndpoints::valid(std::string api_origin, std::string web_origin) {
    std::string api_base(net::strip_one_trailing_slash(api_origin));
    return {.config_error = std::nullopt,
            .api_base = api_base,
            .web_base = std::string(net::strip_one_trailing_slash(web_origin)),
            .api_base_text = std::move(api_origin)};
}

}  // namespace velka::session
