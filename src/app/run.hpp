#pragma once
// The launcher's start-up, in its fixed order: build configuration check, the window framework with its
// plug-ins, the shared state, the command handler and the setup hook, the application context on its own
// large-stack thread, the application, and its event loop. Never returns: the process ends with the
// loop's exit code when the window has closed, or aborts on a fatal error.

#include "platform/gtk/plugin.hpp"

#include <memory>
#include <vector>

namespace velka::app {

[[noreturn]] void run();

// The same start-up with further plug-ins registered after the launcher's own. The window tests use it
// to drive the real page from outside the release executable.
[[noreturn]] void run_with_plugins(std::vector<std::unique_ptr<platform::gtk::Plugin>> extra_plugins);

}  // namespace velka::app
