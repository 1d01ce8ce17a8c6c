#pragma once
// Test-only plug-in that drives the real launcher window for the window tests. It is linked into the
// test executable velka-launcher-probe only, never into the release executable.
//
// Environment:
//   VELKA_PROBE_SCRIPT   file with the body of an async script function, run in the page's main world with
//                        the parameters `phase` ("app", then "foreign" or "reloaded") and `context`
//                        (VELKA_PROBE_CONTEXT)
//   VELKA_PROBE_RESULTS  file the probe appends JSON lines to: one per phase with the script's results,
//                        {"event":"rendered","epochMs":N} when the page reports its first render, and
//                        {"done":true} when the script has nothing more to do
//   VELKA_PROBE_RENDERING "compositing" or "no-compositing": a benchmark's switch that overrides the
//                        rendering mode the launcher chose for this machine (the web view's
//                        hardware-acceleration policy "always" or "never"); "rendered" then carries the
//                        policy in force as "acceleration"
//
// The script answers {results: [{name, ok, detail}], then: "wait" | "close" | "foreign", foreignUrl, facts}
// (facts, any JSON, is copied into the phase's line for the test to read): wait
// for the window to be closed from outside, close it, or put a page with the address foreignUrl (its
// markup comes from the probe, nothing is fetched) into the view and run phase "foreign".
// The probe also appends, whatever the script does: {"event":"mapped", ..., "epochMs":N} with the size a
// top-level window asks for at the moment it is first put on screen (its position is not known yet),
// {"event":"window", ...} with the window's size, position and state whenever they change (as GTK sees them,
// onScreen telling whether the window manager has put the window on screen: mapped and not minimized;
// viewVisible and viewMapped whether the web view inside is shown and on screen;
// looked at on the window's events and every 100 ms, since the window manager may move the frame after the
// last event), and
// {"event":"load","stage":...} at each step of a page load, {"event":"load-failed"} and
// {"event":"web-process-terminated","reason":...} when the page's process ends under it (a page loaded
// after that runs the script again, with the phase "reloaded"), {"event":"message-dialog","text":...,
// "transientFor": parent's title, "xid":...} when a message dialog is put on screen, {"event":"phase"}
// when a phase's script starts, and {"event":"created"} when the framework creates a window; a start that
// ends before any window exists appends none of them. Through the test handler "velkaProbe" it can ask for
// {op: "state"} (visible top-level windows, the view's address, new-window, navigation and context-menu
// requests seen, whether developer extras are on), {op: "click", x, y, button} (a real pointer click at a
// point of the view, so that the page sees a user gesture; {op: "move", x, y} only moves the pointer there)
// and {op: "key", keys} (real key presses, xdotool's names: "ctrl+2", "Right"), {op: "chooseFiles", paths}
// (the files the next file chooser of the page gets, as if a person picked them in the dialog; a chooser
// opened without them is cancelled, so that no dialog waits for anyone; each chooser appends
// {"event":"file-chooser", "mimeTypes", "files"}), and report {op: "rendered",
// ask} (ask, any JSON, is copied into the line: what the page wants the runner to do at that point) and {op:
// "progress", name, ok} (appended as {"event":"progress"}: a check as the page writes it, so that a start the
// runner's guard ends shows how far its script came).

#include "platform/gtk/plugin.hpp"

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace velka::e2e {

class ProbePlugin final : public platform::gtk::Plugin {
  public:
    ProbePlugin();
    Result<Ok, std::string> initialize(platform::gtk::Application& app) override;
    void window_created(platform::gtk::Application& app, platform::gtk::Window& window) override;

  private:
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error,
                                   gpointer self);
    static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                          gpointer self);
    static gboolean on_run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request,
                                        gpointer self);
    static void on_script_done(GObject* view, GAsyncResult* result, gpointer self);
    static gboolean on_probe_message(WebKitUserContentManager* manager, JSCValue* message,
                                     WebKitScriptMessageReply* reply, gpointer self);
    static gboolean count_page_request(GSignalInvocationHint* hint, guint n_values, const GValue* values,
                                       gpointer self);
    static gboolean record_first_map(GSignalInvocationHint* hint, guint n_values, const GValue* values,
                                     gpointer self);
    static gboolean window_event(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean window_mapping(GtkWidget* widget, GdkEvent* event, gpointer self);
    static void window_focus(GObject* window, GParamSpec* property, gpointer self);
    static gboolean poll_window(gpointer self);
    static void window_destroyed(GtkWidget* widget, gpointer self);

    void run_phase();
    void finish_phase(const std::string& json);
    void load_foreign_page(const std::string& url);
    bool click(int x, int y, int button);
    bool key(const std::string& keys);
    static bool xdotool(const std::vector<std::string>& arguments);
    void append(const std::string& line);
    void record_window();
    void record_message_dialog(GtkMessageDialog* dialog);

    std::string script_;
    std::string context_;
    std::string results_path_;
    std::string phase_ = "app";
    bool phase_started_ = false;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    int new_window_requests_ = 0;
    int navigation_requests_ = 0;
    int context_menu_requests_ = 0;
    bool mapped_ = false;
    bool on_screen_ = false;
    std::string last_window_record_;
    // for the page's next file chooser (op "chooseFiles")
    std::vector<std::string> chosen_files_;
};

}  // namespace velka::e2e
