#pragma once
// What the window-state rules need of a window and of the screens it can be on. Every value is in
// physical pixels; the window framework's adapter converts. Every call may fail with a text (a window
// that is gone, a back-end that cannot answer).

#include "core/result.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace velka::desktop {

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PhysicalPosition&, const PhysicalPosition&) = default;
};

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

// One monitor's area in virtual-screen coordinates, and the size of its work area: the part that windows
// may use, without panels and docks.
struct MonitorArea {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t work_width = 0;
    std::uint32_t work_height = 0;
};

template <class T>
using WindowResult = Result<T, std::string>;

class StateWindow {
  public:
    virtual ~StateWindow() = default;

    virtual std::string label() const = 0;

    virtual WindowResult<PhysicalSize> inner_size() = 0;
    virtual WindowResult<PhysicalPosition> outer_position() = 0;
    virtual WindowResult<bool> is_maximized() = 0;
    virtual WindowResult<bool> is_minimized() = 0;
    virtual WindowResult<bool> is_visible() = 0;
    virtual WindowResult<bool> is_decorated() = 0;
    virtual WindowResult<bool> is_fullscreen() = 0;
    // Every monitor of the system.
    virtual WindowResult<std::vector<MonitorArea>> monitors() = 0;

    virtual WindowResult<Ok> set_decorated(bool decorated) = 0;
    virtual WindowResult<Ok> set_outer_position(PhysicalPosition position) = 0;
    virtual WindowResult<Ok> set_inner_size(PhysicalSize size) = 0;
    virtual WindowResult<Ok> maximize() = 0;
    virtual WindowResult<Ok> set_fullscreen(bool fullscreen) = 0;
    virtual WindowResult<Ok> show() = 0;
    virtual WindowResult<Ok> set_focus() = 0;
};

}  // namespace velka::desktop
