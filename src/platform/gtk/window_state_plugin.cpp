#include "platform/gtk/window_state_plugin.hpp"

#include "desktop/window_state_file.hpp"
#include "platform/gtk/application.hpp"

#include <cstdlib>

namespace velka::platform::gtk {

// One open window: its adapter and the size and position last seen, to tell a move from a resize.
struct WindowStatePlugin::Tracked {
    WindowStatePlugin* plugin;
    GtkWindow* gtk_window;
    GtkStateWindow window;
    desktop::PhysicalPosition position;
    desktop::PhysicalSize size;
};

WindowStatePlugin::WindowStatePlugin(desktop::StateFlags flags) : flags_(flags) {}

WindowStatePlugin::~WindowStatePlugin() {
    for (auto& [label, tracked] : tracked_)
        g_signal_handlers_disconnect_by_data(tracked->gtk_window, tracked.get());
}

Result<Ok, std::string> WindowStatePlugin::initialize(Application& app) {
    const auto settings_folder = desktop::xdg_config_home([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
    if (settings_folder) file_ = desktop::window_state_file(*settings_folder, app.context().identifier);
    keeper_ = std::make_unique<desktop::WindowStateKeeper>(
        file_ ? desktop::load_window_states(*file_) : desktop::WindowStates{}, flags_);
    return Ok{};
}

void WindowStatePlugin::window_created(Application&, Window& window) {
    auto tracked = std::make_unique<Tracked>(
        Tracked{this, window.gtk_window(), GtkStateWindow(window.label(), window.gtk_window()), {}, {}});
    (void)keeper_->restore(tracked->window);
    if (auto position = tracked->window.outer_position()) tracked->position = *position;
    if (auto size = tracked->window.inner_size()) tracked->size = *size;
    g_signal_connect(window.gtk_window(), "configure-event", G_CALLBACK(on_configure), tracked.get());
    g_signal_connect(window.gtk_window(), "delete-event", G_CALLBACK(on_delete), tracked.get());
    g_signal_connect(window.gtk_window(), "destroy", G_CALLBACK(on_destroy), tracked.get());
    tracked_[window.label()] = std::move(tracked);
}

gboolean WindowStatePlugin::on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto& tracked = *static_cast<Tracked*>(data);
    auto& keeper = *tracked.plugin->keeper_;
    // The event's own numbers are the client area's; ask the window for its frame position and size.
    if (auto position = tracked.window.outer_position(); position && !(*position == tracked.position)) {
        tracked.position = *position;
        keeper.moved(tracked.window, *position);
    }
    if (auto size = tracked.window.inner_size(); size && !(*size == tracked.size)) {
        tracked.size = *size;
        keeper.resized(tracked.window, *size);
    }
    return FALSE;  // let GTK handle the event too
}

gboolean WindowStatePlugin::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto& tracked = *static_cast<Tracked*>(data);
    tracked.plugin->keeper_->close_requested(tracked.window);
    return FALSE;  // the window closes as usual
}

void WindowStatePlugin::on_destroy(GtkWidget*, gpointer data) {
    auto& tracked = *static_cast<Tracked*>(data);
    WindowStatePlugin& plugin = *tracked.plugin;
    std::erase_if(plugin.tracked_, [&](const auto& entry) { return entry.second.get() == &tracked; });
}

void WindowStatePlugin::loop_ended(Application&) {
    if (!file_ || !keeper_) return;
    auto states = keeper_->states_to_save([this](const std::string& label) -> desktop::StateWindow* {
        const auto it = tracked_.find(label);
        return it == tracked_.end() ? nullptr : &it->second->window;
    });
    if (states) (void)desktop::save_window_states(*file_, *states);
}

}  // namespace velka::platform::gtk
