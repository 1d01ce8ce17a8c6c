#pragma once
// The application's own origin: the custom scheme under which the framework serves the embedded files.
// Every asset lives on this one origin, so the page needs no cross-origin access of any kind.

#include <string>
#include <string_view>

namespace velka::platform::gtk {

inline constexpr std::string_view kAppScheme = "velka";
inline constexpr std::string_view kAppHost = "app";
inline constexpr std::string_view kAppOrigin = "velka://app";

// True when `uri` is a document or resource of the application's own origin ("velka://app/...").
bool is_app_uri(std::string_view uri);

// The address of a path of the application ("index.html" -> "velka://app/index.html").
std::string app_url(std::string_view path);

}  // namespace velka::platform::gtk
