#include "platform/gtk/window.hpp"

#include "platform/gtk/app_origin.hpp"
#include "platform/gtk/connection_hints.hpp"
#include "platform/gtk/leak_check_pause.hpp"
#include "platform/gtk/prototype_freeze.hpp"

namespace velka::platform::gtk {

namespace {

// The window's own background and the view's, shown behind the page until it paints its own.
void paint_background(GtkWidget* window, WebKitWebView* view, const std::string& colour_text) {
    GdkRGBA colour;
    if (colour_text.empty() || !gdk_rgba_parse(&colour, colour_text.c_str())) return;
    webkit_web_view_set_background_color(view, &colour);
    gchar* css_colour = gdk_rgba_to_string(&colour);
    const std::string rule = std::string("window { background-color: ") + css_colour + "; }";
    g_free(css_colour);
    GtkCssProvider* css = gtk_css_provider_new();
    if (gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr)) {
        gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    g_object_unref(css);
}

WebKitSettings* view_settings(bool devtools, RenderingMode rendering_mode) {
    WebKitSettings* settings = webkit_settings_new();
    if (rendering_mode == RenderingMode::no_compositing) {
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    webkit_settings_set_enable_developer_extras(settings, devtools ? TRUE : FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
    switch_off_connection_hints(settings);
    return settings;
}

std::string request_uri(WebKitNavigationAction* action) {
    WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return uri ? uri : "";
}

// WebKit loses a few blocks of its own while it builds a view (a cycle of four, 192 bytes, that nothing
// points to once the view is gone). Its frames have no names to suppress them by, so the leak check
// looks away for that one call alone; everything else here stays checked.
WebKitWebView* new_web_view(WebKitWebContext* context, WebKitUserContentManager* content,
                            WebKitSettings* settings) {
    const LeakCheckPause engine_only;
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                        content, "settings", settings, nullptr));
}

}  // namespace

Window::Window(const WindowSetup& setup)
    : label_(setup.config.label),
      new_window_(setup.new_window),
      page_url_(app_url(setup.config.url)),
      reloads_(setup.recovery.limits, setup.recovery.now),
      gave_up_message_(setup.recovery.gave_up_message) {
    const WindowConfig& config = setup.config;

    content_ = webkit_user_content_manager_new();
    if (setup.context.freeze_prototype) install_prototype_freeze(content_);
    WebKitSettings* settings = view_settings(setup.context.devtools, setup.rendering_mode);
    view_ = new_web_view(setup.web_context, content_, settings);
    g_object_unref(settings);
    channel_ =
        std::make_unique<MessageChannel>(view_, content_, label_, setup.context.capability, setup.handler);

    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "create", G_CALLBACK(on_create), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
    if (!setup.context.devtools) g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), this);

    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, config.title.c_str());
    gtk_window_set_default_size(window_, config.width, config.height);
    if (config.min_width > 0 || config.min_height > 0) {
        GdkGeometry geometry{};
        geometry.min_width = config.min_width;
        geometry.min_height = config.min_height;
        gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    }
    paint_background(GTK_WIDGET(window_), view_, config.background_color);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

    // The page starts loading at once; the window itself is shown by ensure_shown().
    webkit_web_view_load_uri(view_, page_url_.c_str());
    gtk_widget_show(GTK_WIDGET(view_));
}

Window::~Window() {
    // Called while GTK destroys the window (its view still alive) or when the application lets go of it.
    g_signal_handlers_disconnect_by_data(view_, this);
    channel_.reset();
    g_object_unref(content_);
}

void Window::ensure_shown() {
    if (!gtk_widget_get_visible(GTK_WIDGET(window_))) gtk_widget_show(GTK_WIDGET(window_));
}

Result<Ok, std::string> Window::unminimize() {
    gtk_window_deiconify(window_);
    return Ok{};
}

Result<Ok, std::string> Window::set_focus() {
    gtk_window_present(window_);
    return Ok{};
}

gboolean Window::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, gpointer self) {
    auto& window = *static_cast<Window*>(self);
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
            // A target="_blank" link or form: the page asks for a window; this framework opens none.
            auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
            const std::string url =
                request_uri(webkit_navigation_policy_decision_get_navigation_action(navigation));
            if (window.new_window_) window.new_window_(url);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
            const std::string url =
                request_uri(webkit_navigation_policy_decision_get_navigation_action(navigation));
            if (is_app_uri(url)) return FALSE;  // the default: go ahead
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

GtkWidget* Window::on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
    auto& window = *static_cast<Window*>(self);
    if (window.new_window_) window.new_window_(request_uri(action));
    return nullptr;  // no window: window.open() answers null
}

gboolean Window::on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                 gpointer) {
    return TRUE;  // handled: no menu (it would offer "Inspect Element" and navigation)
}

void Window::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                       gpointer self) {
    // Ended through the API: the launcher's own doing, nothing to recover from.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    auto& window = *static_cast<Window*>(self);
    // Without a page the window stays empty for good: load it again, in a new web process. A page that
    // ends its process on every load would do so forever, so past the budget the window gives up.
    if (window.reloads_.take()) {
        webkit_web_view_load_uri(window.view_, window.page_url_.c_str());
        return;
    }
    // Nothing of the dead page may stay on screen or seem to take clicks, whatever the engine still paints:
    // the hidden view leaves the window's own background. A blank page instead would start a web process
    // again and need a way past the navigation policy, which admits the app's origin alone.
    gtk_widget_hide(GTK_WIDGET(window.view_));
    window.show_gave_up_message();
}

void Window::show_gave_up_message() {
    if (gave_up_message_.empty()) return;
    // Not modal: the user may read it, and close the window either way. It goes with the window.
    GtkWidget* dialog = gtk_message_dialog_new(window_, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_ERROR,
                                               GTK_BUTTONS_OK, "%s", gave_up_message_.c_str());
    g_signal_connect_swapped(dialog, "response", G_CALLBACK(gtk_widget_destroy), dialog);
    gtk_widget_show(dialog);
}

}  // namespace velka::platform::gtk
