#pragma once
// A GTK window as the window-state rules see it. GTK measures in logical pixels; the rules and the
// file use physical ones, so every value is scaled by the window's (or the monitor's) scale factor.

#include "desktop/state_window.hpp"

#include <gtk/gtk.h>

#include <string>

namespace velka::platform::gtk {

class GtkStateWindow final : public desktop::StateWindow {
  public:
    // The window must outlive this object; calls come from the main thread only.
    GtkStateWindow(std::string label, GtkWindow* window) : label_(std::move(label)), window_(window) {}

    std::string label() const override { return label_; }

    desktop::WindowResult<desktop::PhysicalSize> inner_size() override;
    desktop::WindowResult<desktop::PhysicalPosition> outer_position() override;
    desktop::WindowResult<bool> is_maximized() override;
    desktop::WindowResult<bool> is_minimized() override;
    desktop::WindowResult<bool> is_visible() override;
    desktop::WindowResult<bool> is_decorated() override;
    desktop::WindowResult<bool> is_fullscreen() override;
    desktop::WindowResult<std::vector<desktop::MonitorArea>> monitors() override;

    desktop::WindowResult<Ok> set_decorated(bool decorated) override;
    desktop::WindowResult<Ok> set_outer_position(desktop::PhysicalPosition position) override;
    // GTK refuses an empty size: a side of 0 becomes the smallest size GTK takes.
    desktop::WindowResult<Ok> set_inner_size(desktop::PhysicalSize size) override;
    desktop::WindowResult<Ok> maximize() override;
    desktop::WindowResult<Ok> set_fullscreen(bool fullscreen) override;
    desktop::WindowResult<Ok> show() override;
    desktop::WindowResult<Ok> set_focus() override;

  private:
    int scale() const;
    GdkWindowState gdk_state() const;

    std::string label_;
    GtkWindow* window_;
};

}  // namespace velka::platform::gtk
