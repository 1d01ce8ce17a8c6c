/*
 * Creates the shared web context: website data and cache go under per-application "webview"
 * folders in the user's data and cache directories, the application's scheme is registered, and
 * GLib's locale names become the view's preferred languages. The caller owns the returned context;
 * the data manager's local reference is dropped once the context holds it.
 */
#include "platform/gtk/web_context.hpp"

#include "platform/gtk/app_scheme.hpp"
#include "platform/gtk/preferred_languages.hpp"

#include <string>
#include <vector>

namespace velka::platform::gtk {

namespace {

std::string data_folder(const char* base, const std::string& identifier) {
    // E.g. base "/home/u/.local/share" and identifier "app" give
    // "/home/u/.local/share/app/webview".
    gchar* path = g_build_filename(base, identifier.c_str(), "webview", nullptr);
    std::string folder(path);
    g_free(path);
    return folder;
}

// GLib reads LANGUAGE, LC_ALL, LC_MESSAGES and LANG; without them the page would see the language "C".
void apply_preferred_languages(WebKitWebContext* web_context) {
    std::vector<std::string> names;
    for (const gchar* const* name = g_get_language_names(); *name; ++name) names.emplace_back(*name);
    const std::vector<std::string> tags = preferred_languages(names);
    std::vector<const char*> list;
    for (const auto& tag : tags) list.push_back(tag.c_str());
    // WebKit reads the list up to the null terminator; the pointers borrow from tags, which
    // outlive this call.
    list.push_back(nullptr);
    webkit_web_context_set_preferred_languages(web_context, list.data());
}

}  // namespace

WebKitWebContext* create_web_context(const FrameworkContext& context) {
    const std::string identifier = context.identifier.empty() ? "webview-app" : context.identifier;
    const std::string data = data_folder(g_get_user_data_dir(), identifier);
    const std::string cache = data_folder(g_get_user_cache_dir(), identifier);
    WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    WebKitWebContext* web_context = webkit_web_context_new_with_website_data_manager(data_manager);
    g_object_unref(data_manager);
    register_app_scheme(web_context, context);
    apply_preferred_languages(web_context);
    return web_context;
}

}  // namespace velka::platform::gtk
