#pragma once
// The launcher's one window, "main": created by the setup hook from its configuration entry, refusing
// every request of the page for another window, and brought forward by a second start of the program.

#include "core/result.hpp"
#include "platform/gtk/application.hpp"

#include <string>
#include <vector>

namespace velka::app {

// The first entry labelled exactly "main"; else the error "main window config missing".
Result<platform::gtk::WindowConfig, std::string> main_window_entry(
    const std::vector<platform::gtk::WindowConfig>& windows);

// Setup hook: builds "main" from a copy of its entry with deny_new_window as its new-window handler, and
// with the message it shows when its interface's web process keeps ending.
Result<Ok, std::string> create_main_window(platform::gtk::Application& app);

// New-window handler of "main": whatever the page asks for, no window opens.
platform::gtk::NewWindowDecision deny_new_window(const std::string& url);

// Single-instance callback: unminimize and focus "main" when it exists; failures are ignored and the
// second start's arguments and working directory are not read.
void on_second_instance(platform::gtk::Application& app, const std::vector<std::string>& args,
                        const std::string& working_directory);

}  // namespace velka::app
