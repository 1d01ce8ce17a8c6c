#include "platform/gtk/app_origin.hpp"

namespace velka::platform::gtk {

bool is_app_uri(std::string_view uri) {
    // The origin must be followed by the path's slash: "velka://app.evil/" or "velka://app:1/" are not ours.
    return uri.size() > kAppOrigin.size() && uri.substr(0, kAppOrigin.size()) == kAppOrigin &&
           uri[kAppOrigin.size()] == '/';
}

std::string app_url(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::string url(kAppOrigin);
    url += '/';
    url += path;
    return url;
}

}  // namespace velka::platform::gtk
