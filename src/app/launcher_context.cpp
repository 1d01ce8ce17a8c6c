/*
 * Builds the launcher's own application context and derives from it the window framework's
 * context: windows, content security policy, capability, embedded files and a devtools switch
 * fixed at compile time.
 */
#include "app/launcher_context.hpp"

#include "app/embedded_files.hpp"

namespace velka::app {

namespace {

#if defined(VELKA_DEVTOOLS)
constexpr bool kDevtools = true;
#else
constexpr bool kDevtools = false;
#endif

// Copies one configured window, field by field, into the framework's window type.
platform::gtk::WindowConfig window_config(const shell::WindowEntry& entry) {
    return platform::gtk::WindowConfig{
        .label = entry.label,
        .title = entry.title,
        .url = entry.url,
        .width = entry.width,
        .height = entry.height,
        .min_width = entry.min_width,
        .min_height = entry.min_height,
        .background_color = entry.background_color,
        .create = entry.create,
    };
}

}  // namespace

platform::gtk::FrameworkContext framework_context(const shell::AppContext& context) {
    platform::gtk::FrameworkContext framework;
    framework.identifier = context.config.identifier;
    // The framework's windows keep their order in the configuration.
    for (const auto& entry : context.config.windows) framework.windows.push_back(window_config(entry));
    framework.content_security_policy = context.config.csp;
    framework.freeze_prototype = context.config.freeze_prototype;
    framework.capability.commands = context.capability.allowed_commands;
    framework.capability.window_label = context.capability.window_label;
    framework.capability.local_only = context.capability.local_only;
    framework.files = embedded_files();
    framework.devtools = kDevtools;
    return framework;
}

LauncherContext build_launcher_context() {
    LauncherContext context;
    context.app = shell::build_app_context();
    // This must come after context.app is filled, because the framework context is read from it.
    context.framework = framework_context(context.app);
    return context;
}

}  // namespace velka::app
