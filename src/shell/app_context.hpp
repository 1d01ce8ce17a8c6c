#pragma once
// The application context: the fixed record the window framework needs before it can run the launcher.
// Product configuration (with its one window entry, the content security policy and the updater's
// settings), package information, the permission identifiers of the 15 commands and the resolved
// capability set. Everything here is fixed at build time; nothing is read from disk. The embedded
// interface files are the other half of the context and live with the executable (app/asset_table.hpp).

#include <string>
#include <string_view>
#include <vector>

namespace velka::shell {

struct WindowEntry {
    std::string label;
    bool create = false;
    std::string url;
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    std::string background_color;
};

struct UpdaterSettings {
    std::vector<std::string> endpoints;
    // minisign public key: standard base64 of the two-line public-key file.
    std::string pubkey;
    bool require_signed_version = true;
    std::string install_mode;
};

struct AppConfig {
    std::string product_name;
    std::string version;
    std::string identifier;
    // The framework publishes no script API of its own on the page's global object.
    bool global_script_object = false;
    std::string csp;
    bool freeze_prototype = true;
    std::vector<WindowEntry> windows;
    UpdaterSettings updater;
};

struct PackageInfo {
    std::string name;
    std::string version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// What the framework checks on every call from a page.
struct ResolvedCapability {
    std::vector<std::string> allowed_commands;
    std::string window_label;
    // Only pages served from the application's own origin; no remote URL.
    bool local_only = true;
};

struct AppContext {
    AppConfig config;
    PackageInfo package;
    std::vector<std::string> permissions;
    ResolvedCapability capability;
};

// The 15 commands the page may call, in name order.
const std::vector<std::string_view>& application_commands();

// "allow-" and "deny-" for each command, with "_" written "-" (30 identifiers).
std::vector<std::string> command_permissions();

// The configuration alone (the plug-ins are configured from it before the whole context is built).
AppConfig app_config();

// Builds the whole context. Cheap, but large enough to be built on the start-up thread with its own stack.
AppContext build_app_context();

// The configuration in its JSON source form, as embedded in the executable; only the update module's
// test of whether updates are configured reads it.
std::string_view config_json_text();

}  // namespace velka::shell
