/*
 * Builds the fixed application context the window framework needs: a configuration with one main
 * window, a content security policy and updater settings, package information, allow/deny
 * permission identifiers and a capability for the "main" window. application_commands is the
 * single list that both the permissions and the capability are derived from, so a command added
 * there shows up in both. app_config is called by build_app_context and by config_json_text.
 * config_json_text renders it once to ordered, pretty-printed JSON and keeps that text in a
 * function-local static.
 */
#include "shell/app_context.hpp"

#include "core/app_constants.hpp"
#include "net/compiled_bases.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace velka::shell {

namespace {

// The page can make no request of its own: it reaches the native side through the web view's script
// message handler, which is not a network fetch, so the channel needs no connect source at all.
constexpr std::string_view kConnectSources = "'none'";

// The policy is joined from three pieces so that connect-src takes kConnectSources, giving
// "...font-src 'self' data:; connect-src 'none'; object-src 'none'; ...". Every directive but the
// last ends in "; ".
std::string content_security_policy() {
    return std::string(
               "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self' "
               "data:; connect-src ") +
           std::string(kConnectSources) +
           "; object-src 'none'; frame-ancestors 'none'; base-uri 'self'; form-action 'none'";
}

// The label "main" is also the window_label that build_app_context gives the capability, so the
// two must be changed together.
WindowEntry main_window_entry() {
    WindowEntry entry;
    entry.label = "main";
    entry.create = false;
    entry.url = "index.html";
    entry.title = "KELU Velka";
    entry.width = 1180;
    entry.height = 760;
    entry.min_width = 900;
    entry.min_height = 600;
    entry.background_color = "#0b0c0e";
    return entry;
}

}  // namespace

// Builds a fresh record on every call. Only config_json_text keeps a rendered copy of its result.
AppConfig app_config() {
    AppConfig config;
    config.product_name = std::string(app::kProductName);
    config.version = std::string(app::kVersion);
    config.identifier = std::string(app::kIdentifier);
    config.global_script_object = false;
    config.csp = content_security_policy();
    config.freeze_prototype = true;
    config.windows.push_back(main_window_entry());
    // Build settings (VELKA_UPDATE_ENDPOINT, VELKA_UPDATE_PUBKEY), compiled with the service bases.
    config.updater.endpoints = {std::string(net::update_endpoint_text())};
    config.updater.pubkey = std::string(net::update_pubkey_text());
    config.updater.require_signed_version = true;
    config.updater.install_mode = "passive";
    return config;
}

namespace {

PackageInfo package_info() {
    return PackageInfo{
        .name = std::string(app::kProductName),
        .version = std::string(app::kVersion),
        .authors = "Tamra Hallorine (KELU)",
        .description = "KELU Velka Launcher — Tamra Hallorine (KELU)",
        .package_name = "kelu-velka-launcher",
    };
}

// Field names become camelCase keys, and ordered_json keeps them in the order written here.
nlohmann::ordered_json window_json(const WindowEntry& w) {
    return {
        {"label", w.label},        {"create", w.create},        {"url", w.url},
        {"title", w.title},        {"width", w.width},          {"height", w.height},
        {"minWidth", w.min_width}, {"minHeight", w.min_height}, {"backgroundColor", w.background_color},
    };
}

// ordered_json keeps insertion order, so the output follows the nesting written below. The
// updater's install mode sits in its own nested "windows" object, apart from the app's "windows"
// array.
std::string render_config_json(const AppConfig& c) {
    // Starting from an explicit empty array makes a configuration with no windows render as []
    // instead of null.
    nlohmann::ordered_json windows = nlohmann::ordered_json::array();
    for (const auto& w : c.windows) windows.push_back(window_json(w));
    const nlohmann::ordered_json config = {
        {"productName", c.product_name},
        {"version", c.version},
        {"identifier", c.identifier},
        {"app",
         {
             {"globalScriptObject", c.global_script_object},
             {"windows", windows},
             {"security", {{"csp", c.csp}, {"freezePrototype", c.freeze_prototype}}},
         }},
        {"plugins",
         {{"updater",
           {
               {"endpoints", c.updater.endpoints},
               {"pubkey", c.updater.pubkey},
               {"requireSignedVersion", c.updater.require_signed_version},
               {"windows", {{"installMode", c.updater.install_mode}}},
           }}}},
    };
    // Two-space indent, ensure_ascii false so non-ASCII stays UTF-8, and invalid UTF-8 replaced
    // instead of throwing. A trailing newline is appended.
    return config.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

// The views point at string literals, so they stay valid for the whole process. The list is built
// once, on the first call.
const std::vector<std::string_view>& application_commands() {
    static const std::vector<std::string_view> commands = {
        "api_request",   "app_info",    "auth_status",   "cancel_sign_in", "check_update",
        "detect_games",  "diagnostics", "encode_avatar", "install_update", "launch_server",
        "open_checkout", "open_site",   "ping_server",   "sign_in",        "sign_out",
    };
    return commands;
}

// Example: "sign_in" gives "allow-sign-in" then "deny-sign-in". Allow always precedes deny, so the
// 15 commands give 30 identifiers.
std::vector<std::string> command_permissions() {
    std::vector<std::string> permissions;
    for (std::string_view command : application_commands()) {
        std::string name(command);
        std::replace(name.begin(), name.end(), '_', '-');
        permissions.push_back(std::string("allow-") + name);
        permissions.push_back("deny-" + name);
    }
    return permissions;
}

AppContext build_app_context() {
    AppContext context;
    context.config = app_config();
    context.package = package_info();
    context.permissions = command_permissions();
    // The capability keeps the underscore names, not the hyphenated permission identifiers.
    context.capability.allowed_commands.assign(application_commands().begin(), application_commands().end());
    context.capability.window_label = "main";
    context.capability.local_only = true;
    return context;
}

// The static string owns the text, so the returned view stays valid for the rest of the process.
std::string_view config_json_text() {
    static const std::string text = render_config_json(app_config());
    return text;
}

}  // namespace velka::shell
