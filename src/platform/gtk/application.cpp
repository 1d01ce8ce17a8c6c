/*
 * Runs the GTK application's life. Builder collects the plug-ins, the command handler, the setup
 * hook and the runtime, and moves them into an Application once GTK has initialised and each
 * plug-in's initialize has succeeded; only then are the web context and the rendering mode made.
 * run queues on_ready as an idle callback and enters gtk_main; when the loop returns it reports a
 * stored setup error or tells the plug-ins the loop ended. windows_ owns every open Window, and
 * each window's "destroy" signal removes it; removing the last one stops the runtime and quits the
 * loop.
 */
#include "platform/gtk/application.hpp"

#include "platform/gtk/renderer_facts.hpp"
#include "platform/gtk/web_context.hpp"

namespace velka::platform::gtk {

Application::~Application() {
    // Each destruction removes its window from the list (window_destroyed).
    while (!windows_.empty()) gtk_widget_destroy(GTK_WIDGET(windows_.back()->gtk_window()));
    // The web context is released only after every window that was given it has been destroyed.
    if (web_context_) g_object_unref(web_context_);
}

Result<int, std::string> Application::run() {
    // run may be entered once; a second call fails without touching the loop.
    if (ran_) return fail(std::string("the event loop has already run"));
    ran_ = true;
    // on_ready only runs once gtk_main dispatches, so the windows and the setup hook start inside
    // a running loop.
    g_idle_add(on_ready, this);
    // Cleared again after gtk_main returns, so a window destroyed later, by the destructor for
    // example, does not call gtk_main_quit on a loop that has stopped.
    loop_running_ = true;
    gtk_main();
    loop_running_ = false;
    // A window or setup failure recorded by on_ready is returned in place of the exit code, before
    // loop_ended is sent.
    if (setup_error_) return fail(*setup_error_);
    for (auto& plugin : plugins_) plugin->loop_ended(*this);
    return 0;
}

void Application::clean_up_before_exit() {
    for (auto& plugin : plugins_) plugin->before_exit(*this);
}

// Opens the configured windows in order. The first failure stores its error and quits the loop,
// and the setup hook is then never called. Returning G_SOURCE_REMOVE makes this a one-time
// callback.
gboolean Application::on_ready(gpointer self) {
    auto& app = *static_cast<Application*>(self);
    for (const WindowConfig& config : app.context_.windows) {
        if (!config.create) continue;
        if (auto created = app.create_window(config, nullptr); !created) {
            app.setup_error_ = created.error();
            gtk_main_quit();
            return G_SOURCE_REMOVE;
        }
    }
    if (app.setup_) {
        if (auto result = app.setup_(app); !result) {
            app.setup_error_ = result.error();
            gtk_main_quit();
        }
    }
    return G_SOURCE_REMOVE;
}

// The label must be non-empty and unique among open windows: with a window "main" open, a second
// "main" fails. The destroy handler is connected before any plug-in sees the window, and the
// window is shown last.
Result<Window*, std::string> Application::create_window(const WindowConfig& config,
                                                        NewWindowHandler new_window,
                                                        WebProcessRecovery recovery) {
    if (config.label.empty()) return fail(std::string("a window needs a label"));
    if (window(config.label)) return fail("a window labelled \"" + config.label + "\" already exists");
    const WindowSetup setup{config,       context_,        handler_,           std::move(new_window),
                            web_context_, rendering_mode_, std::move(recovery)};
    // windows_ owns the Window. The returned pointer stays valid until the window's destroy signal
    // erases it.
    windows_.push_back(std::make_unique<Window>(setup));
    Window& created = *windows_.back();
    g_signal_connect(created.gtk_window(), "destroy", G_CALLBACK(on_window_destroyed), this);
    for (auto& plugin : plugins_) plugin->window_created(*this, created);
    created.ensure_shown();
    return &created;
}

Window* Application::window(std::string_view label) {
    for (auto& w : windows_) {
        if (w->label() == label) return w.get();
    }
    return nullptr;
}

void Application::on_window_destroyed(GtkWidget* widget, gpointer self) {
    static_cast<Application*>(self)->window_destroyed(widget);
}

void Application::window_destroyed(GtkWidget* widget) {
    // Checked before the erase, so the window being destroyed still counts: a size of 1 means it
    // is the last one.
    const bool last = windows_.size() == 1;
    // Tasks still running could answer a view that is half gone: stop them while the view still stands.
    if (last && runtime_) runtime_->stop();
    // Matches by widget, since the signal only hands over the GtkWidget.
    std::erase_if(windows_, [widget](const auto& w) { return GTK_WIDGET(w->gtk_window()) == widget; });
    if (windows_.empty() && loop_running_) {
        loop_running_ = false;
        gtk_main_quit();
    }
}

Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
    // A null plug-in never enters the list, so later loops over plugins_ need no null check.
    if (plugin) plugins_.push_back(std::move(plugin));
    return *this;
}

Builder& Builder::invoke_handler(CommandHandler handler) {
    handler_ = std::move(handler);
    return *this;
}

Builder& Builder::setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
}

Builder& Builder::async_runtime(runtime::Runtime& runtime) {
    runtime_ = &runtime;
    return *this;
}

Result<std::unique_ptr<Application>, std::string> Builder::build(FrameworkContext context) {
    // A failure here returns before anything is moved, so the builder's members are left as they
    // were.
    if (!gtk_init_check(nullptr, nullptr))
        return fail(std::string("failed to initialise GTK: cannot open display"));
    // Plain new, because the constructor is private and only Builder, a friend, can reach it;
    // std::make_unique cannot.
    std::unique_ptr<Application> app(new Application());
    app->context_ = std::move(context);
    app->handler_ = std::move(handler_);
    app->setup_ = std::move(setup_);
    // runtime_ is not owned. The runtime must stay alive for as long as a window can still close.
    app->runtime_ = runtime_;
    app->plugins_ = std::move(plugins_);
    for (auto& plugin : app->plugins_) {
        // On the first plug-in that fails, the half-built Application and every plug-in moved into
        // it are destroyed; there are no windows yet and no web context to release.
        if (auto initialised = plugin->initialize(*app); !initialised)
            return fail(std::move(initialised.error()));
    }
    // After the plug-ins: a start that the single-instance plug-in ends has no use for the web view's
    // context, the costliest step here.
    app->web_context_ = create_web_context(app->context_);
    app->rendering_mode_ = choose_rendering_mode(read_renderer_facts());
    return app;
}

}  // namespace velka::platform::gtk
