#pragma once
// The security rule for the download link of a found release: the manifest may only send the launcher
// to the update host's artifact folder, over https on the default port, with nothing that could change
// what is fetched.

#include "formats/url.hpp"

#include <string_view>

namespace velka::update {

inline constexpr std::string_view kArtifactPathPrefix = "/velka-launcher/artifacts/";

// `url` in its parsed form (lower-case host, dot segments resolved, default port dropped); `update_host`
// is the build's update host, compared byte for byte.
bool is_allowed_update_url(const net::Url& url, std::string_view update_host);

}  // namespace velka::update
