/* A bare WebKitGTK window: the launcher's interface files, read from the built interface folder and
 * served under the launcher's scheme and origin (velka://app/), in a window of the launcher's size and
 * background. Everything else the launcher does at start-up is left out, so that the start-up benchmark
 * can tell the web view's own cost from the launcher's.
 *
 * It speaks the probe build's protocol (tests/e2e/probe_plugin.hpp) as far as the benchmark needs it:
 *   VELKA_PROBE_SCRIPT   body of an async function run in the page once it has loaded
 *   VELKA_PROBE_RESULTS  JSON lines: {"event":"mapped","epochMs":N} when the window is first on screen,
 *                        {"event":"rendered","epochMs":N} when the page posts {op: "rendered"} to the
 *                        handler "velkaProbe"; the window closes when the script answers.
 *   VELKA_PROBE_RENDERING "compositing" or "no-compositing": the web view's hardware-acceleration
 *                        policy "always" or "never" (else WebKit's default), to draw as the launcher does
 * VELKA_BARE_DIST overrides the interface folder compiled in.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string.h>

static const char* kCsp =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self' data:; "
    "connect-src velka://app; object-src 'none'; frame-ancestors 'none'; base-uri 'self'; "
    "form-action 'none'";

static const char* dist_folder(void) {
    const char* dist = g_getenv("VELKA_BARE_DIST");
    return dist && *dist ? dist : VELKA_UI_DIST;
}

static void append_result(const char* line) {
    const char* path = g_getenv("VELKA_PROBE_RESULTS");
    if (!path || !*path) return;
    FILE* out = fopen(path, "a");
    if (!out) return;
    fprintf(out, "%s\n", line);
    fclose(out);
}

static void append_event(const char* event) {
    char* line = g_strdup_printf("{\"event\":\"%s\",\"epochMs\":%" G_GINT64_FORMAT "}", event,
                                 g_get_real_time() / 1000);
    append_result(line);
    g_free(line);
}

static const char* content_type(const char* path) {
    static const char* types[][2] = {{".html", "text/html"},    {".js", "text/javascript"},
                                     {".css", "text/css"},      {".png", "image/png"},
                                     {".svg", "image/svg+xml"}, {".woff2", "font/woff2"}};
    for (size_t i = 0; i < G_N_ELEMENTS(types); i++) {
        if (g_str_has_suffix(path, types[i][0])) return types[i][1];
    }
    return "application/octet-stream";
}

static void serve(WebKitURISchemeRequest* request, gpointer unused) {
    (void)unused;
    const char* path = webkit_uri_scheme_request_get_path(request);
    char* file = (path && !strstr(path, "..")) ? g_build_filename(dist_folder(), path, NULL) : NULL;
    gchar* body = NULL;
    gsize length = 0;
    if (!file || !g_file_get_contents(file, &body, &length, NULL)) {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not Found");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        g_free(file);
        return;
    }
    GInputStream* stream = g_memory_input_stream_new_from_data(body, (gssize)length, g_free);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, (gint64)length);
    webkit_uri_scheme_response_set_content_type(response, content_type(file));
    if (g_str_has_suffix(file, ".html")) {
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Content-Security-Policy", kCsp);
        webkit_uri_scheme_response_set_http_headers(response, headers);
    }
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_free(file);
}

static gboolean on_probe_message(WebKitUserContentManager* manager, JSCValue* message,
                                 WebKitScriptMessageReply* reply, gpointer unused) {
    (void)manager;
    (void)unused;
    JSCValue* op = jsc_value_is_object(message) ? jsc_value_object_get_property(message, "op") : NULL;
    char* name = op ? jsc_value_to_string(op) : NULL;
    if (name && strcmp(name, "rendered") == 0) append_event("rendered");
    g_free(name);
    if (op) g_object_unref(op);
    JSCValue* answer = jsc_value_new_boolean(jsc_value_get_context(message), TRUE);
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    return TRUE;
}

static void on_script_done(GObject* view, GAsyncResult* result, gpointer window) {
    GError* error = NULL;
    JSCValue* value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value) g_object_unref(value);
    if (error) {
        g_printerr("bare window: script failed: %s\n", error->message);
        g_error_free(error);
    }
    gtk_window_close(GTK_WINDOW(window));
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer window) {
    static gboolean started = FALSE;
    if (event != WEBKIT_LOAD_FINISHED || started) return;
    started = TRUE;
    gchar* script = NULL;
    const char* script_file = g_getenv("VELKA_PROBE_SCRIPT");
    if (!script_file || !g_file_get_contents(script_file, &script, NULL, NULL)) return;
    webkit_web_view_call_async_javascript_function(view, script, -1, NULL, NULL, "velka-probe.js", NULL,
                                                   on_script_done, window);
    g_free(script);
}

static void on_first_map(GtkWidget* window, gpointer unused) {
    (void)unused;
    g_signal_handlers_disconnect_by_func(window, G_CALLBACK(on_first_map), NULL);
    append_event("mapped");
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, "velka", serve, NULL, NULL);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "velka");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "velka");

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    g_signal_connect(content, "script-message-with-reply-received::velkaProbe", G_CALLBACK(on_probe_message),
                     NULL);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "velkaProbe", NULL);
    WebKitSettings* settings = webkit_settings_new();
    const char* rendering = g_getenv("VELKA_PROBE_RENDERING");
    if (g_strcmp0(rendering, "compositing") == 0)
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
    else if (g_strcmp0(rendering, "no-compositing") == 0)
        webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    WebKitWebView* view =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                     content, "settings", settings, NULL));
    g_object_unref(settings);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "KELU Velka");
    gtk_window_set_default_size(GTK_WINDOW(window), 1180, 760);
    GdkRGBA background;
    gdk_rgba_parse(&background, "#0b0c0e");
    webkit_web_view_set_background_color(view, &background);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "map", G_CALLBACK(on_first_map), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), window);

    webkit_web_view_load_uri(view, "velka://app/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    g_object_unref(content);
    return 0;
}
