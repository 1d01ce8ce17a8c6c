#pragma once
// The application context as start-up hands it to the window framework: the launcher's own record
// (configuration, package, permissions, capability) and the framework's view of it.

#include "platform/gtk/framework_context.hpp"
#include "shell/app_context.hpp"

namespace velka::app {

struct LauncherContext {
    shell::AppContext app;
    platform::gtk::FrameworkContext framework;
};

LauncherContext build_launcher_context();

// The framework's view of the launcher's context, with the embedded interface as its files.
platform::gtk::FrameworkContext framework_context(const shell::AppContext& context);

}  // namespace velka::app
