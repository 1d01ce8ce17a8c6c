#pragma once
// The window framework: an application built from plug-ins, one command handler and a setup hook, that
// runs the GTK event loop on the calling thread until its last window has closed.
//
//   Builder builder;
//   builder.plugin(...).invoke_handler(handler).setup(hook).async_runtime(runtime);
//   auto app = builder.build(std::move(context));   // GTK, plug-ins in order, the web context
//   auto code = (*app)->run();                      // setup hook once the loop is ready; 0 on close

#include "core/result.hpp"
#include "platform/command_channel.hpp"
#include "platform/gtk/framework_context.hpp"
#include "platform/gtk/glib_main_thread.hpp"
#include "platform/gtk/plugin.hpp"
#include "platform/gtk/window.hpp"
#include "runtime/runtime.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::platform::gtk {

using SetupHook = std::function<Result<Ok, std::string>(Application&)>;

class Application {
  public:
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the event loop: opens the windows whose entry says `create`, calls the setup hook once the loop
    // is ready, and returns the loop's exit code when the last window has closed. A failing setup hook
    // ends the loop at once and its error is returned; the plug-ins then hear nothing more.
    Result<int, std::string> run();

    // The framework's clean-up before the process is ended from outside the loop (an update's installer
    // taking over): every plug-in saves what it would save when the loop ends, the window-state file
    // among it, while the windows still stand. The application stays usable, since the end may not come
    // after all. Main thread only.
    void clean_up_before_exit();

    // The plug-ins see the new window before it is shown (Window::ensure_shown).
    Result<Window*, std::string> create_window(const WindowConfig& config, NewWindowHandler new_window,
                                               WebProcessRecovery recovery = {});
    // Nothing when no open window has this label.
    Window* window(std::string_view label);

    const FrameworkContext& context() const { return context_; }
    runtime::MainThread& main_thread() { return main_thread_; }

    // The registered plug-in of type P, if any.
    template <class P>
    P* plugin() {
        for (auto& p : plugins_) {
            if (auto* found = dynamic_cast<P*>(p.get())) return found;
        }
        return nullptr;
    }

  private:
    friend class Builder;
    Application() = default;

    static gboolean on_ready(gpointer self);
    static void on_window_destroyed(GtkWidget* widget, gpointer self);
    void window_destroyed(GtkWidget* widget);

    FrameworkContext context_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    CommandHandler handler_;
    SetupHook setup_;
    runtime::Runtime* runtime_ = nullptr;
    WebKitWebContext* web_context_ = nullptr;
    RenderingMode rendering_mode_ = RenderingMode::web_view_default;
    GlibMainThread main_thread_;
    std::vector<std::unique_ptr<Window>> windows_;
    std::optional<std::string> setup_error_;
    bool loop_running_ = false;
    bool ran_ = false;
};

class Builder {
  public:
    // Plug-ins are initialised in the order they are added. An empty pointer (a slot whose plug-in is not
    // part of this build) is skipped.
    Builder& plugin(std::unique_ptr<Plugin> plugin);
    Builder& invoke_handler(CommandHandler handler);
    Builder& setup(SetupHook hook);
    // The async runtime whose pools are stopped before the last view goes away, so that no task can reach
    // a view that is being destroyed.
    Builder& async_runtime(runtime::Runtime& runtime);

    // Fails with the framework's description: no display, or a plug-in's initialisation error.
    Result<std::unique_ptr<Application>, std::string> build(FrameworkContext context);

  private:
    std::vector<std::unique_ptr<Plugin>> plugins_;
    CommandHandler handler_;
    SetupHook setup_;
    runtime::Runtime* runtime_ = nullptr;
};

}  // namespace velka::platform::gtk
