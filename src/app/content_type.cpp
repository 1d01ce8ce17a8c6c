/*
 * Picks a MIME type from the last extension of a path's final component, by a case-sensitive
 * linear scan of nine known extensions.
 */
#include "app/content_type.hpp"

#include <array>
#include <utility>

namespace velka::app {

std::string_view content_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTypes{{
        {".html", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".woff2", "font/woff2"},
        {".txt", "text/plain"},
    }};
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // A dot at position 0 is a name that starts with a dot, such as "/.css", and gets the
    // fallback. "/js/app.min.js" yields ".js" and text/javascript, while ".HTML" matches nothing.
    if (dot != std::string_view::npos && dot != 0) {
        const std::string_view ext = name.substr(dot);
        for (const auto& [known, type] : kTypes) {
            if (ext == known) return type;
        }
    }
    return "application/octet-stream";
}

}  // namespace velka::app
