/*
 * Adapts a GtkWindow to desktop::StateWindow. Reads multiply GTK's logical values by the window's
 * scale factor to give physical ones, and writes divide physical values back down. Monitor areas
 * are scaled by each monitor's own factor instead. Every result is clamped into its target integer
 * type rather than wrapping. Most setters just forward to GTK and return Ok; maximize may be
 * deferred to an idle callback.
 */
#include "platform/gtk/gtk_state_window.hpp"

#include <algorithm>
#include <limits>

namespace velka::platform::gtk {

namespace {

// Clamps instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
std::int32_t to_i32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Negative values become 0, and anything above 4,294,967,295 becomes that maximum.
std::uint32_t to_u32(std::int64_t value) {
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Integer division truncates toward zero: physical 1601 at scale 2 gives 800, and -3 at scale 2
// gives -1. scale must not be 0; every caller passes scale(), which is at least 1.
int to_logical(std::int64_t physical, int scale) {
    return static_cast<int>(std::clamp<std::int64_t>(physical / scale, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

int GtkStateWindow::scale() const {
    // The lower bound of 1 keeps to_logical from ever dividing by zero.
    return std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(window_)));
}

GdkWindowState GtkStateWindow::gdk_state() const {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window_));
    // Before the window is realised there is no GdkWindow. The state then reads as empty, so
    // is_minimized and is_fullscreen report false.
    return surface ? gdk_window_get_state(surface) : static_cast<GdkWindowState>(0);
}

desktop::WindowResult<desktop::PhysicalSize> GtkStateWindow::inner_size() {
    int width = 0, height = 0;
    gtk_window_get_size(window_, &width, &height);
    // Widened to 64 bits before multiplying, so the product cannot overflow int. For example,
    // 800×600 logical at scale 2 gives 1600×1200.
    return desktop::PhysicalSize{to_u32(std::int64_t{width} * scale()),
                                 to_u32(std::int64_t{height} * scale())};
}

desktop::WindowResult<desktop::PhysicalPosition> GtkStateWindow::outer_position() {
    int x = 0, y = 0;
    gtk_window_get_position(window_, &x, &y);
    return desktop::PhysicalPosition{to_i32(std::int64_t{x} * scale()), to_i32(std::int64_t{y} * scale())};
}

desktop::WindowResult<bool> GtkStateWindow::is_maximized() {
    return gtk_window_is_maximized(window_) != FALSE;
}

desktop::WindowResult<bool> GtkStateWindow::is_minimized() {
    return (gdk_state() & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

desktop::WindowResult<bool> GtkStateWindow::is_visible() {
    return gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE;
}

desktop::WindowResult<bool> GtkStateWindow::is_decorated() {
    return gtk_window_get_decorated(window_) != FALSE;
}

desktop::WindowResult<bool> GtkStateWindow::is_fullscreen() {
    return (gdk_state() & GDK_WINDOW_STATE_FULLSCREEN) != 0;
}

desktop::WindowResult<std::vector<desktop::MonitorArea>> GtkStateWindow::monitors() {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    // Fails only when the widget has no display.
    if (display == nullptr) return fail(std::string("the window has no display"));
    std::vector<desktop::MonitorArea> areas;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        // A null monitor is skipped, so the list can be shorter than count.
        if (monitor == nullptr) continue;
        GdkRectangle geometry{};
        gdk_monitor_get_geometry(monitor, &geometry);
        GdkRectangle work{};
        gdk_monitor_get_workarea(monitor, &work);
        // A 64-bit factor makes each geometry product 64-bit before it is clamped. Only the work
        // area's width and height are kept; its origin is not recorded.
        const std::int64_t factor = std::max(1, gdk_monitor_get_scale_factor(monitor));
        areas.push_back({to_i32(geometry.x * factor), to_i32(geometry.y * factor),
                         to_u32(geometry.width * factor), to_u32(geometry.height * factor),
                         to_u32(work.width * factor), to_u32(work.height * factor)});
    }
    return areas;
}

desktop::WindowResult<Ok> GtkStateWindow::set_decorated(bool decorated) {
    gtk_window_set_decorated(window_, decorated ? TRUE : FALSE);
    return Ok{};
}

desktop::WindowResult<Ok> GtkStateWindow::set_outer_position(desktop::PhysicalPosition position) {
    gtk_window_move(window_, to_logical(position.x, scale()), to_logical(position.y, scale()));
    return Ok{};
}

desktop::WindowResult<Ok> GtkStateWindow::set_inner_size(desktop::PhysicalSize size) {
    // Physical width 1 at scale 2 becomes 0 logical and is raised to 1.
    gtk_window_resize(window_, std::max(1, to_logical(size.width, scale())),
                      std::max(1, to_logical(size.height, scale())));
    return Ok{};
}

desktop::WindowResult<Ok> GtkStateWindow::maximize() {
    // Not on screen yet: the window will ask for its normal size and the maximized state together when it
    // is mapped, and the window manager keeps that size as the one to return to.
    if (!gtk_widget_get_mapped(GTK_WIDGET(window_))) {
        gtk_window_maximize(window_);
        return Ok{};
    }
    // On screen, GTK sends a resize on its next layout pass but a maximize request at once: the window
    // manager would take the size from before the resize as the one to return to. Maximize after the
    // layout pass.
    g_object_ref(window_);
    // The reference taken above belongs to the idle callback and is dropped by g_object_unref when
    // the source ends, so the GtkWindow object still exists when the callback runs. If the window
    // is no longer realised by then, the maximize is skipped. G_PRIORITY_DEFAULT_IDLE ranks below
    // GTK's resize priority, so the pending layout pass runs first.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer window) -> gboolean {
            if (gtk_widget_get_realized(GTK_WIDGET(window))) gtk_window_maximize(GTK_WINDOW(window));
            return G_SOURCE_REMOVE;
        },
        window_, g_object_unref);
    return Ok{};
}

desktop::WindowResult<Ok> GtkStateWindow::set_fullscreen(bool fullscreen) {
    if (fullscreen) {
        gtk_window_fullscreen(window_);
    } else {
        gtk_window_unfullscreen(window_);
    }
    return Ok{};
}

desktop::WindowResult<Ok> GtkStateWindow::show() {
    gtk_widget_show(GTK_WIDGET(window_));
    return Ok{};
}

desktop::WindowResult<Ok> GtkStateWindow::set_focus() {
    // gtk_window_present also shows the window and may raise or deiconify it, as far as the window
    // manager allows.
    gtk_window_present(window_);
    return Ok{};
}

}  // namespace velka::platform::gtk
