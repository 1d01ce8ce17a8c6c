/*
 * Converts GLib locale names into distinct BCP 47 tags, keeping their order: each name loses its
 * codeset and modifier, gets hyphens for underscores, and is kept only if letters, digits and
 * hyphens remain.
 */
#include "platform/gtk/preferred_languages.hpp"

#include <algorithm>
#include <cctype>

namespace velka::platform::gtk {

namespace {

bool is_tag_text(const std::string& tag) {
    if (tag.empty()) return false;
    return std::all_of(tag.begin(), tag.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

}  // namespace

std::vector<std::string> preferred_languages(std::span<const std::string> glib_language_names) {
    std::vector<std::string> tags;
    for (const std::string& name : glib_language_names) {
        // With neither '.' nor '@', npos keeps the whole name; "uk_UA.UTF-8" becomes "uk_UA".
        std::string tag = name.substr(0, name.find_first_of(".@"));
        if (tag == "C" || tag == "POSIX") continue;
        std::replace(tag.begin(), tag.end(), '_', '-');
        if (!is_tag_text(tag)) continue;
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(std::move(tag));
    }
    if (tags.empty()) tags.emplace_back("en-US");
    return tags;
}

}  // namespace velka::platform::gtk
