#include "update/update_url_rule.hpp"

namespace velka::update {

bool is_allowed_update_url(const net::Url& url, std::string_view update_host) {
    if (url.scheme() != "https") return false;
    if (!url.has_host() || url.hostname() != update_host) return false;
    // The parser drops an explicit 443, so any port left is another one.
    if (url.port()) return false;
    if (!url.username().empty() || !url.password().empty()) return false;
    // Present but empty counts too: "...?" and "...#" are refused.
    if (url.query() || url.fragment()) return false;
    // Dot segments are already resolved, so ".." cannot lead out of the folder afterwards.
    return url.path().starts_with(kArtifactPathPrefix);
}

}  // namespace velka::update
