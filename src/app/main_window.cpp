#include "app/main_window.hpp"

#include "app/main_window_texts.hpp"
#include "app/startup_texts.hpp"

namespace velka::app {

Result<platform::gtk::WindowConfig, std::string> main_window_entry(
    const std::vector<platform::gtk::WindowConfig>& windows) {
    for (const auto& entry : windows) {
        if (entry.label == kMainWindowLabel) return entry;
    }
    return fail(std::string(kMainWindowConfigMissing));
}

Result<Ok, std::string> create_main_window(platform::gtk::Application& app) {
    auto entry = main_window_entry(app.context().windows);
    if (!entry) return fail(std::move(entry.error()));
    // A web process that ends under the interface (a crash, the memory limit) costs a reload, up to the
    // framework's budget; then the window says so.
    platform::gtk::WebProcessRecovery recovery;
    recovery.gave_up_message = std::string(kInterfaceKeepsFailing);
    auto window = app.create_window(entry.value(), deny_new_window, std::move(recovery));
    if (!window) return fail(std::move(window.error()));
    return Ok{};
}

platform::gtk::NewWindowDecision deny_new_window(const std::string&) {
    return platform::gtk::NewWindowDecision::deny;
}

void on_second_instance(platform::gtk::Application& app, const std::vector<std::string>&,
                        const std::string&) {
    platform::gtk::Window* window = app.window(kMainWindowLabel);
    if (!window) return;
    (void)window->unminimize();
    (void)window->set_focus();
}

}  // namespace velka::app
