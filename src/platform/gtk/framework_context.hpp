#pragma once
// What the window framework needs from the application before it can run: the window entries, the
// page's content security policy, the prototype-freeze switch, the capability set checked on every
// call from a page, and the files it serves under the application's own origin. Plain data, no GTK.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::platform::gtk {

struct WindowConfig {
    std::string label;
    std::string title;
    // A path under the application's own origin ("index.html").
    std::string url;
    int width = 800;
    int height = 600;
    int min_width = 0;
    int min_height = 0;
    // "#rrggbb", painted behind the page until it draws its own background.
    std::string background_color;
    // Opened by the framework itself at start; false leaves it to the setup hook.
    bool create = true;
};

// The commands a page may call, from which windows, and whether only the application's own origin may.
struct CapabilitySet {
    std::vector<std::string> commands;
    std::string window_label;
    bool local_only = true;
};

// One file of the application as it is served.
struct ServedFile {
    std::string body;
    std::string content_type;
};

// Looks a request path up ("/index.html"); nothing for a path the application does not have.
using FileSource = std::function<std::optional<ServedFile>(std::string_view path)>;

struct FrameworkContext {
    // Names the folder of the web view's own data (local storage, caches) under the user's data folders.
    std::string identifier;
    std::vector<WindowConfig> windows;
    std::string content_security_policy;
    bool freeze_prototype = true;
    CapabilitySet capability;
    FileSource files;
    // Web inspector and context menu; never on in a release build.
    bool devtools = false;
};

}  // namespace velka::platform::gtk
