/*
 * Posts work to GLib's default main context as one idle source per call. The std::function is
 * moved to the heap and owned by the source: run_work calls it once, and destroy_work deletes it
 * when the source is finalised.
 */
#include "platform/gtk/glib_main_thread.hpp"

#include <glib.h>

namespace velka::platform::gtk {

namespace {

gboolean run_work(gpointer data) {
    try {
        (*static_cast<std::function<void()>*>(data))();
    } catch (...) {
        // Nothing may unwind into the main loop.
        runtime::report_unhandled_task_error(std::current_exception());
    }
    return G_SOURCE_REMOVE;
}

void destroy_work(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void GlibMainThread::post(std::function<void()> work) {
    GSource* source = g_idle_source_new();
    // G_PRIORITY_DEFAULT lifts the work above the lower idle priority that g_idle_source_new
    // starts with.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, run_work, new std::function<void()>(std::move(work)), destroy_work);
    g_source_attach(source, g_main_context_default());
    // The context keeps its own reference after g_source_attach, so dropping this one leaves the
    // source owned by the context.
    g_source_unref(source);
}

}  // namespace velka::platform::gtk
