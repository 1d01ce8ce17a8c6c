#include "probe_plugin.hpp"

#include "platform/gtk/application.hpp"

#include <gdk/gdkx.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace velka::e2e {

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string read_text(const std::string& path) {
    gchar* contents = nullptr;
    gsize length = 0;
    if (path.empty() || !g_file_get_contents(path.c_str(), &contents, &length, nullptr)) return {};
    std::string text(contents, length);
    g_free(contents);
    return text;
}

void reply_json(WebKitScriptMessageReply* reply, JSCValue* message, const nlohmann::json& value) {
    // WebKit reads a reply value through its own current context; the message's is that one, and a value
    // of another context corrupts the heap (see platform/gtk/jsc_reply.hpp).
    JSCValue* result = jsc_value_new_from_json(jsc_value_get_context(message), value.dump().c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
}

std::int64_t epoch_ms() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// The window's size, position and state as GTK sees them; before the window is on screen, the size and
// position it will ask the window manager for. A window GTK has shown is not on screen yet: until the
// window manager has mapped it (the map event), the position read is that of a window nobody sees, and on
// a busy machine it may still be the X window's own 0,0.
nlohmann::json window_facts(GtkWindow* window, bool on_screen) {
    int x = 0, y = 0, width = 0, height = 0;
    gtk_window_get_position(window, &x, &y);
    gtk_window_get_size(window, &width, &height);
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
    const GdkWindowState state = surface ? gdk_window_get_state(surface) : GdkWindowState(0);
    return {{"x", x},
            {"y", y},
            {"width", width},
            {"height", height},
            {"visible", gtk_widget_get_visible(GTK_WIDGET(window)) == TRUE},
            {"onScreen", on_screen},
            {"maximized", gtk_window_is_maximized(window) == TRUE},
            {"iconified", (state & GDK_WINDOW_STATE_ICONIFIED) != 0},
            {"active", gtk_window_is_active(window) == TRUE}};
}

// A benchmark compares the two rendering modes on one machine: it forces the one the launcher did not
// choose. The page has not painted yet when the plug-in sees the window, so the whole run uses it.
void force_rendering(WebKitWebView* view, const std::string& rendering) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    if (rendering == "compositing") {
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
    } else if (rendering == "no-compositing") {
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
}

const char* acceleration_name(WebKitWebView* view) {
    switch (webkit_settings_get_hardware_acceleration_policy(webkit_web_view_get_settings(view))) {
        case WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS:
            return "always";
        case WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER:
            return "never";
        default:
            return "on-demand";
    }
}

int toplevel_count() {
    GList* list = gtk_window_list_toplevels();
    int count = 0;
    for (GList* item = list; item; item = item->next) {
        if (gtk_widget_get_visible(GTK_WIDGET(item->data))) ++count;
    }
    g_list_free(list);
    return count;
}

}  // namespace

ProbePlugin::ProbePlugin()
    : script_(read_text(env("VELKA_PROBE_SCRIPT"))),
      context_(env("VELKA_PROBE_CONTEXT").empty() ? "{}" : env("VELKA_PROBE_CONTEXT")),
      results_path_(env("VELKA_PROBE_RESULTS")) {}

Result<Ok, std::string> ProbePlugin::initialize(platform::gtk::Application&) {
    // Installed before any window exists, so that it also sees a window put on screen while it is built.
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, record_first_map, this, nullptr);
    return Ok{};
}

gboolean ProbePlugin::record_first_map(GSignalInvocationHint*, guint n_values, const GValue* values,
                                       gpointer self) {
    auto& probe = *static_cast<ProbePlugin*>(self);
    GObject* widget = n_values > 0 ? G_OBJECT(g_value_get_object(&values[0])) : nullptr;
    if (GTK_IS_MESSAGE_DIALOG(widget)) probe.record_message_dialog(GTK_MESSAGE_DIALOG(widget));
    if (probe.mapped_ || !GTK_IS_WINDOW(widget) ||
        gtk_window_get_window_type(GTK_WINDOW(widget)) != GTK_WINDOW_TOPLEVEL) {
        return TRUE;
    }
    probe.mapped_ = true;
    nlohmann::json line = window_facts(GTK_WINDOW(widget), false);
    line["event"] = "mapped";
    line["epochMs"] = epoch_ms();
    probe.append(line.dump());
    return TRUE;
}

void ProbePlugin::record_message_dialog(GtkMessageDialog* dialog) {
    gchar* text = nullptr;
    g_object_get(dialog, "text", &text, nullptr);
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
    const char* parent_title = parent ? gtk_window_get_title(parent) : nullptr;
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(dialog));
    append(nlohmann::json{{"event", "message-dialog"},
                          {"text", text ? text : ""},
                          {"transientFor", parent_title ? parent_title : ""},
                          {"xid", surface ? gdk_x11_window_get_xid(surface) : 0},
                          {"epochMs", epoch_ms()}}
               .dump());
    g_free(text);
}

gboolean ProbePlugin::window_event(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<ProbePlugin*>(self)->record_window();
    return FALSE;
}

gboolean ProbePlugin::window_mapping(GtkWidget*, GdkEvent* event, gpointer self) {
    auto& probe = *static_cast<ProbePlugin*>(self);
    probe.on_screen_ = event->type == GDK_MAP;
    probe.record_window();
    return FALSE;
}

void ProbePlugin::window_focus(GObject*, GParamSpec*, gpointer self) {
    static_cast<ProbePlugin*>(self)->record_window();
}

gboolean ProbePlugin::poll_window(gpointer self) {
    auto& probe = *static_cast<ProbePlugin*>(self);
    if (!probe.window_) return G_SOURCE_REMOVE;
    probe.record_window();
    return G_SOURCE_CONTINUE;
}

void ProbePlugin::window_destroyed(GtkWidget*, gpointer self) {
    static_cast<ProbePlugin*>(self)->window_ = nullptr;
}

void ProbePlugin::record_window() {
    nlohmann::json line = window_facts(window_, on_screen_);
    line["event"] = "window";
    // The view's own state: the window's picture alone cannot tell a hidden view from one that paints
    // nothing but the background.
    if (view_) {
        line["viewVisible"] = gtk_widget_get_visible(GTK_WIDGET(view_)) == TRUE;
        line["viewMapped"] = gtk_widget_get_mapped(GTK_WIDGET(view_)) == TRUE;
    }
    std::string text = line.dump();
    if (text == last_window_record_) return;
    last_window_record_ = text;
    append(text);
}

void ProbePlugin::window_created(platform::gtk::Application&, platform::gtk::Window& window) {
    append(nlohmann::json{{"event", "created"}, {"label", window.label()}}.dump());
    if (window.label() != "main" || view_) return;
    window_ = window.gtk_window();
    // GDK has taken the new size and state from the event before these handlers run.
    g_signal_connect(window_, "configure-event", G_CALLBACK(window_event), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(window_event), this);
    g_signal_connect(window_, "map-event", G_CALLBACK(window_mapping), this);
    g_signal_connect(window_, "unmap-event", G_CALLBACK(window_mapping), this);
    g_signal_connect(window_, "notify::is-active", G_CALLBACK(window_focus), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(window_destroyed), this);
    record_window();
    g_timeout_add(100, poll_window, this);
    view_ = window.web_view();
    force_rendering(view_, env("VELKA_PROBE_RENDERING"));
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view_);
    g_signal_connect(manager, "script-message-with-reply-received::velkaProbe", G_CALLBACK(on_probe_message),
                     this);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "velkaProbe", nullptr);
    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(on_load_failed), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
    g_signal_connect(view_, "run-file-chooser", G_CALLBACK(on_run_file_chooser), this);
    // Emission hooks see every request, also those the launcher's own handlers stop.
    for (const char* signal : {"decide-policy", "create", "context-menu"}) {
        g_signal_add_emission_hook(g_signal_lookup(signal, WEBKIT_TYPE_WEB_VIEW), 0, count_page_request, this,
                                   nullptr);
    }
}

gboolean ProbePlugin::count_page_request(GSignalInvocationHint* hint, guint n_values, const GValue* values,
                                         gpointer self) {
    auto& probe = *static_cast<ProbePlugin*>(self);
    const char* name = g_signal_name(hint->signal_id);
    if (g_strcmp0(name, "create") == 0) {
        ++probe.new_window_requests_;
    } else if (g_strcmp0(name, "context-menu") == 0) {
        ++probe.context_menu_requests_;
    } else if (n_values >= 3) {
        const int type = g_value_get_enum(&values[2]);
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) ++probe.new_window_requests_;
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) ++probe.navigation_requests_;
    }
    return TRUE;
}

void ProbePlugin::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto& probe = *static_cast<ProbePlugin*>(self);
    static constexpr const char* stages[] = {"started", "redirected", "committed", "finished"};
    probe.append(nlohmann::json{{"event", "load"}, {"stage", stages[event]}, {"epochMs", epoch_ms()}}.dump());
    if (event != WEBKIT_LOAD_FINISHED || probe.phase_started_) return;
    probe.phase_started_ = true;
    probe.run_phase();
}

gboolean ProbePlugin::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                     gpointer self) {
    static_cast<ProbePlugin*>(self)->append(nlohmann::json{
        {"event", "load-failed"},
        {"uri", uri ? uri : ""},
        {"error", error ? error->message : ""}}.dump());
    return FALSE;
}

gboolean ProbePlugin::on_run_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self) {
    auto& probe = *static_cast<ProbePlugin*>(self);
    nlohmann::json mime_types = nlohmann::json::array();
    const gchar* const* types = webkit_file_chooser_request_get_mime_types(request);
    for (const gchar* const* type = types; type && *type; ++type) mime_types.push_back(*type);
    probe.append(
        nlohmann::json{{"event", "file-chooser"}, {"mimeTypes", mime_types}, {"files", probe.chosen_files_}}
            .dump());
    if (probe.chosen_files_.empty()) {
        webkit_file_chooser_request_cancel(request);
        return TRUE;
    }
    std::vector<const gchar*> paths;
    for (const std::string& path : probe.chosen_files_) paths.push_back(path.c_str());
    paths.push_back(nullptr);
    webkit_file_chooser_request_select_files(request, paths.data());
    probe.chosen_files_.clear();
    return TRUE;
}

void ProbePlugin::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                            gpointer self) {
    auto& probe = *static_cast<ProbePlugin*>(self);
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded its memory limit"
                                                                           : "terminated by the application";
    probe.append(
        nlohmann::json{{"event", "web-process-terminated"}, {"reason", why}, {"epochMs", epoch_ms()}}.dump());
    // A page the launcher loads again afterwards runs the script again, as phase "reloaded".
    probe.phase_ = "reloaded";
    probe.phase_started_ = false;
}

void ProbePlugin::run_phase() {
    append(nlohmann::json{{"event", "phase"}, {"phase", phase_}, {"epochMs", epoch_ms()}}.dump());
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&arguments, "{sv}", "phase", g_variant_new_string(phase_.c_str()));
    g_variant_builder_add(&arguments, "{sv}", "context", g_variant_new_string(context_.c_str()));
    // WebKit reads the arguments but does not take the floating reference: the call holds its own.
    GVariant* argument_map = g_variant_ref_sink(g_variant_builder_end(&arguments));
    webkit_web_view_call_async_javascript_function(view_, script_.c_str(), -1, argument_map, nullptr,
                                                   "velka-probe.js", nullptr, on_script_done, this);
    g_variant_unref(argument_map);
}

void ProbePlugin::on_script_done(GObject* view, GAsyncResult* result, gpointer self) {
    auto& probe = *static_cast<ProbePlugin*>(self);
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    std::string json;
    if (value) {
        char* text = jsc_value_to_json(value, 0);
        json = text ? text : "";
        g_free(text);
        g_object_unref(value);
    }
    if (error) {
        nlohmann::json failed = {
            {"results",
             {{{"name", "script of phase " + probe.phase_}, {"ok", false}, {"detail", error->message}}}},
            {"then", "close"}};
        json = failed.dump();
        g_clear_error(&error);
    }
    probe.finish_phase(json);
}

void ProbePlugin::finish_phase(const std::string& json) {
    nlohmann::json answer = nlohmann::json::parse(json, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        answer = {{"results", {{{"name", "script answer"}, {"ok", false}, {"detail", json}}}},
                  {"then", "close"}};
    }
    nlohmann::json line = {{"phase", phase_}, {"results", answer.value("results", nlohmann::json::array())}};
    if (answer.contains("facts")) line["facts"] = answer["facts"];
    append(line.dump());
    const std::string then = answer.value("then", "close");
    if (then == "foreign") {
        load_foreign_page(answer.value("foreignUrl", "http://127.0.0.1:8080/elsewhere.html"));
        return;
    }
    append(nlohmann::json{{"done", true}, {"epochMs", epoch_ms()}}.dump());
    if (then == "close" && window_) gtk_window_close(window_);
}

void ProbePlugin::load_foreign_page(const std::string& url) {
    // The launcher refuses every navigation away from its origin; the test steps past that refusal to put
    // a page of another origin into the same view and channel.
    const guint decide_policy = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
    while (const gulong handler =
               g_signal_handler_find(view_, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED),
                                     decide_policy, 0, nullptr, nullptr, nullptr)) {
        g_signal_handler_block(view_, handler);
    }
    phase_ = "foreign";
    phase_started_ = false;
    webkit_web_view_load_html(view_, "<!doctype html><title>elsewhere</title><p>elsewhere</p>", url.c_str());
}

gboolean ProbePlugin::on_probe_message(WebKitUserContentManager*, JSCValue* message,
                                       WebKitScriptMessageReply* reply, gpointer self) {
    auto& probe = *static_cast<ProbePlugin*>(self);
    char* text = jsc_value_to_json(message, 0);
    const nlohmann::json request = nlohmann::json::parse(text ? text : "null", nullptr, false);
    g_free(text);
    const std::string op = request.is_object() ? request.value("op", "") : "";
    if (op == "state") {
        const char* uri = webkit_web_view_get_uri(probe.view_);
        reply_json(reply, message,
                   {{"toplevels", toplevel_count()},
                    {"uri", uri ? uri : ""},
                    {"newWindowRequests", probe.new_window_requests_},
                    {"navigationRequests", probe.navigation_requests_},
                    {"contextMenuRequests", probe.context_menu_requests_},
                    {"developerExtras", webkit_settings_get_enable_developer_extras(
                                            webkit_web_view_get_settings(probe.view_)) == TRUE}});
    } else if (op == "click") {
        reply_json(reply, message,
                   probe.click(request.value("x", 0), request.value("y", 0), request.value("button", 1)));
    } else if (op == "progress") {
        // A step's checks as the page writes them: a start the guard ends still shows how far it came.
        probe.append(nlohmann::json{
            {"event", "progress"}, {"name", request.value("name", "")}, {"ok", request.value("ok", false)}}
                         .dump());
        reply_json(reply, message, true);
    } else if (op == "chooseFiles") {
        probe.chosen_files_.clear();
        for (const auto& path : request.value("paths", nlohmann::json::array())) {
            if (path.is_string()) probe.chosen_files_.push_back(path.get<std::string>());
        }
        reply_json(reply, message, true);
    } else if (op == "move") {
        reply_json(reply, message, probe.click(request.value("x", 0), request.value("y", 0), 0));
    } else if (op == "key") {
        reply_json(reply, message, probe.key(request.value("keys", "")));
    } else if (op == "rendered") {
        nlohmann::json line = {
            {"event", "rendered"}, {"epochMs", epoch_ms()}, {"acceleration", acceleration_name(probe.view_)}};
        // What the page asks the runner to do at this point (a named screenshot, an action), passed through.
        if (request.contains("ask")) line["ask"] = request["ask"];
        probe.append(line.dump());
        reply_json(reply, message, true);
    } else {
        reply_json(reply, message, {{"error", "unknown op"}});
    }
    return TRUE;
}

bool ProbePlugin::click(int x, int y, int button) {
    // A real pointer click through the X server's test extension: the page sees a user gesture, exactly
    // as with a user. The view fills the window, so window and view coordinates agree. Button 0 only moves
    // the pointer there. The server takes the motion before the click, in order; no --sync, which waits
    // for the pointer to move and so never returns when it is already at the point.
    const std::string window =
        std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window_))));
    std::vector<std::string> arguments = {"mousemove", "--window", window, std::to_string(x),
                                          std::to_string(y)};
    if (button != 0) arguments.insert(arguments.end(), {"click", std::to_string(button)});
    return xdotool(arguments);
}

bool ProbePlugin::key(const std::string& keys) {
    // Real key presses through the test extension, to the window the X server gives the keyboard focus:
    // without a window manager the one under the pointer, which a click has put over the view.
    if (keys.empty()) return false;
    return xdotool({"key", "--delay", "30", keys});
}

bool ProbePlugin::xdotool(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv = {"xdotool"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    gint status = -1;
    const gboolean spawned =
        g_spawn_sync(nullptr, const_cast<char**>(argv.data()), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                     nullptr, nullptr, &status, nullptr);
    return spawned && g_spawn_check_wait_status(status, nullptr);
}

void ProbePlugin::append(const std::string& line) {
    if (results_path_.empty()) return;
    std::ofstream out(results_path_, std::ios::app);
    out << line << '\n';
}

}  // namespace velka::e2e
