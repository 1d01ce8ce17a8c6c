#pragma once
// The window-state plug-in: reads the state file once when the application is built, puts each window's
// saved state on it as soon as it is created, follows its moves, resizes and close requests, and writes
// the file when the event loop has ended. Every failure is silent: the window then opens with its
// configured size where the system puts it.

#include "desktop/window_state.hpp"
#include "desktop/window_state_keeper.hpp"
#include "platform/gtk/gtk_state_window.hpp"
#include "platform/gtk/plugin.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace velka::platform::gtk {

class WindowStatePlugin final : public Plugin {
  public:
    // The file is "<settings folder>/<application identifier>/.window-state.json"; without a settings
    // folder nothing is read or written.
    explicit WindowStatePlugin(desktop::StateFlags flags = desktop::kAllStateFlags);
    ~WindowStatePlugin() override;

    Result<Ok, std::string> initialize(Application& app) override;
    void window_created(Application& app, Window& window) override;
    void loop_ended(Application& app) override;
    // An installer is about to take over: the file is written now, as at the loop's end.
    void before_exit(Application& app) override;

  private:
    struct Tracked;
    static gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer tracked);
    static gboolean on_settled(gpointer tracked);
    static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer tracked);
    static void on_destroy(GtkWidget* widget, gpointer tracked);
    void save();

    desktop::StateFlags flags_;
    std::optional<std::filesystem::path> file_;
    std::unique_ptr<desktop::WindowStateKeeper> keeper_;
    // The open windows, by label.
    std::map<std::string, std::unique_ptr<Tracked>> tracked_;
};

}  // namespace velka::platform::gtk
