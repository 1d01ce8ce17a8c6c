#pragma once
// The launcher's start-up, in its fixed order: build configuration check, the window framework with its
// plug-ins, the shared state, the command handler and the setup hook, the application context on its own
// large-stack thread, the application, and its event loop. Never returns: the process ends with the
// loop's exit code when the window has closed, or aborts on a fatal error.

#include "platform/gtk/plugin.hpp"
#include "platform/installer_starter.hpp"

#include <memory>
#include <string>
#include <vector>

namespace velka::app {

// `process_arguments`: the launcher's own command-line arguments (after the program path), kept for an
// update's installer, which starts the launcher again with them.
[[noreturn]] void run(std::vector<std::string> process_arguments);

// What the window tests add to the launcher to drive it from outside the release executable.
struct TestHooks {
    // Registered after the launcher's own plug-ins.
    std::vector<std::unique_ptr<platform::gtk::Plugin>> plugins;
    // Replaces the platform's installer starter when set.
    std::shared_ptr<platform::InstallerStarter> installer_starter;
};

// The same start-up with the test hooks in place.
[[noreturn]] void run_with_test_hooks(std::vector<std::string> process_arguments, TestHooks hooks);

}  // namespace velka::app
