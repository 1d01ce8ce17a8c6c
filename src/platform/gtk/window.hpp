#pragma once
// One top-level window of the framework with its web view, built from a window configuration entry.
// The view shows the application's own origin only: it refuses navigation anywhere else and every
// request of the page to open a window, freezes the base object prototype before the page's scripts
// run (when the configuration asks), and carries the message channel to the command handler. When the
// page's web process ends under it, the window loads its page again (within a budget).

#include "core/result.hpp"
#include "platform/gtk/framework_context.hpp"
#include "platform/gtk/message_channel.hpp"
#include "platform/gtk/reload_budget.hpp"
#include "platform/gtk/rendering_mode.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

namespace velka::platform::gtk {

// The framework hosts one view per window and opens no secondary windows: every request of a page to
// open one is refused; the handler is the application's say in how (it may look at the address).
enum class NewWindowDecision { deny };
using NewWindowHandler = std::function<NewWindowDecision(const std::string& url)>;

// What a window does when the web process of its page ends unexpectedly (it crashed, or the system
// ended it for its memory): it loads its page again while the budget allows, then hides the view (the window
// shows its background alone) and shows `gave_up_message` (when there is one) in a message dialog on the
// window. The page comes back as a new start of it would: with what it keeps in its local storage.
struct WebProcessRecovery {
    ReloadLimits limits;
    ReloadBudget::Clock now = std::chrono::steady_clock::now;
    std::string gave_up_message;
};

struct WindowSetup {
    const WindowConfig& config;
    const FrameworkContext& context;
    const CommandHandler& handler;
    NewWindowHandler new_window;
    WebKitWebContext* web_context;
    RenderingMode rendering_mode = RenderingMode::web_view_default;
    WebProcessRecovery recovery;
};

class Window {
  public:
    explicit Window(const WindowSetup& setup);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const std::string& label() const { return label_; }
    GtkWindow* gtk_window() const { return window_; }
    WebKitWebView* web_view() const { return view_; }

    Result<Ok, std::string> unminimize();
    Result<Ok, std::string> set_focus();

    // A new window is not on screen until every plug-in has seen it, so that what they put on it (a saved
    // size, position or maximized state) is in place when it first appears. The framework then shows it,
    // unless a plug-in has done so already.
    void ensure_shown();

  private:
    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
    static gboolean on_context_menu(WebKitWebView* view, WebKitContextMenu* menu, GdkEvent* event,
                                    WebKitHitTestResult* hit, gpointer self);
    static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                          gpointer self);
    void show_gave_up_message();

    std::string label_;
    NewWindowHandler new_window_;
    std::string page_url_;
    ReloadBudget reloads_;
    std::string gave_up_message_;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    std::unique_ptr<MessageChannel> channel_;
};

}  // namespace velka::platform::gtk
