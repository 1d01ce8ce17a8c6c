#include "platform/gtk/window_state_plugin.hpp"

#include "desktop/window_state_file.hpp"
#include "platform/gtk/application.hpp"

#include <cstdlib>

namespace velka::platform::gtk {

namespace {

// How long the window's events must have been quiet before its size and position are taken.
constexpr guint kSettleMs = 100;

}  // namespace

// One open window: its adapter and the size and position last seen, to tell a move from a resize.
struct WindowStatePlugin::Tracked {
    WindowStatePlugin* plugin;
    GtkWindow* gtk_window;
    GtkStateWindow window;
    desktop::PhysicalPosition position;
    desktop::PhysicalSize size;
    guint settle_source = 0;
    // The last move handed to the keeper found the window maximized.
    bool moved_while_maximized = false;
};

WindowStatePlugin::WindowStatePlugin(desktop::StateFlags flags) : flags_(flags) {}

WindowStatePlugin::~WindowStatePlugin() {
    for (auto& [label, tracked] : tracked_) {
        g_signal_handlers_disconnect_by_data(tracked->gtk_window, tracked.get());
        if (tracked->settle_source != 0) g_source_remove(tracked->settle_source);
    }
}

Result<Ok, std::string> WindowStatePlugin::initialize(Application& app) {
    const auto settings_folder = desktop::xdg_config_home([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    });
    if (settings_folder) {
        file_ = desktop::window_state_file(*settings_folder, app.context().identifier);
        // A run killed while it saved left its temporary file; nothing of this run has saved yet.
        desktop::remove_leftover_temporary_files(*file_);
    }
    keeper_ = std::make_unique<desktop::WindowStateKeeper>(
        file_ ? desktop::load_window_states(*file_) : desktop::WindowStates{}, flags_);
    return Ok{};
}

void WindowStatePlugin::window_created(Application&, Window& window) {
    auto tracked = std::make_unique<Tracked>(
        Tracked{this, window.gtk_window(), GtkStateWindow(window.label(), window.gtk_window()), {}, {}});
    // The window is not on screen yet, so the saved state is in place before it first appears; the keeper
    // shows it at the end of the restore (or the framework does, after the plug-ins).
    (void)keeper_->restore(tracked->window);
    if (auto position = tracked->window.outer_position()) {
        tracked->position = *position;
        // A window restored maximized was put at its normal position (prev_x, prev_y) while its record
        // still holds the maximized frame's position. Hand the normal position over as a move, so that
        // the coming maximize leaves it, not the old maximized one, in prev_x, prev_y.
        const auto record = keeper_->record(window.label());
        if (record && record->maximized && !(desktop::PhysicalPosition{record->x, record->y} == *position))
            keeper_->moved(tracked->window, *position);
    }
    if (auto size = tracked->window.inner_size()) tracked->size = *size;
    g_signal_connect(window.gtk_window(), "configure-event", G_CALLBACK(on_configure), tracked.get());
    g_signal_connect(window.gtk_window(), "delete-event", G_CALLBACK(on_delete), tracked.get());
    g_signal_connect(window.gtk_window(), "destroy", G_CALLBACK(on_destroy), tracked.get());
    tracked_[window.label()] = std::move(tracked);
}

gboolean WindowStatePlugin::on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto& tracked = *static_cast<Tracked*>(data);
    // A window manager changes a window in steps: a maximize may move the frame, resize it, take its
    // border away and only then announce the new state, each with an event of its own. Look once the
    // events have stopped for a moment, so that the steps in between are not taken for moves of the user's.
    if (tracked.settle_source != 0) g_source_remove(tracked.settle_source);
    tracked.settle_source = g_timeout_add(kSettleMs, on_settled, &tracked);
    return FALSE;  // let GTK handle the event too
}

gboolean WindowStatePlugin::on_settled(gpointer data) {
    auto& tracked = *static_cast<Tracked*>(data);
    tracked.settle_source = 0;
    auto& keeper = *tracked.plugin->keeper_;
    // The event's own numbers are the client area's; ask the window for its frame position and size.
    if (auto position = tracked.window.outer_position(); position && !(*position == tracked.position)) {
        tracked.position = *position;
        // Only the move that maximized the window counts: the frame of a maximized window may still be
        // shifted by the window manager (its border taken away), and each such shift would put a position
        // that is not the normal one into prev_x, prev_y, the place to return to.
        const auto maximized_answer = tracked.window.is_maximized();
        const bool maximized = maximized_answer && *maximized_answer;
        if (!(maximized && tracked.moved_while_maximized)) keeper.moved(tracked.window, *position);
        tracked.moved_while_maximized = maximized;
    }
    if (auto size = tracked.window.inner_size(); size && !(*size == tracked.size)) {
        tracked.size = *size;
        keeper.resized(tracked.window, *size);
    }
    return G_SOURCE_REMOVE;
}

gboolean WindowStatePlugin::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto& tracked = *static_cast<Tracked*>(data);
    // A change still waiting to be looked at belongs to the record before it is refreshed.
    if (tracked.settle_source != 0) {
        g_source_remove(tracked.settle_source);
        on_settled(&tracked);
    }
    tracked.plugin->keeper_->close_requested(tracked.window);
    return FALSE;  // the window closes as usual
}

void WindowStatePlugin::on_destroy(GtkWidget*, gpointer data) {
    auto& tracked = *static_cast<Tracked*>(data);
    if (tracked.settle_source != 0) g_source_remove(tracked.settle_source);
    WindowStatePlugin& plugin = *tracked.plugin;
    std::erase_if(plugin.tracked_, [&](const auto& entry) { return entry.second.get() == &tracked; });
}

void WindowStatePlugin::loop_ended(Application&) {
    save();
}

void WindowStatePlugin::before_exit(Application&) {
    save();
}

void WindowStatePlugin::save() {
    if (!file_ || !keeper_) return;
    // A move or resize still waiting to settle belongs to the record that is written now.
    for (auto& [label, tracked] : tracked_) {
        if (tracked->settle_source == 0) continue;
        g_source_remove(tracked->settle_source);
        on_settled(tracked.get());
    }
    auto states = keeper_->states_to_save([this](const std::string& label) -> desktop::StateWindow* {
        const auto it = tracked_.find(label);
        return it == tracked_.end() ? nullptr : &it->second->window;
    });
    if (states) (void)desktop::save_window_states(*file_, *states);
}

}  // namespace velka::platform::gtk
