#pragma once
// The rules by which a window's state is taken from the window and put back on it.

#include "desktop/state_window.hpp"
#include "desktop/window_state.hpp"

#include <optional>
#include <vector>

namespace velka::desktop {

// Whether any corner of the saved rectangle (x, y, x + width, y + height) lies on the monitor, the
// monitor's left and top edges included and its right and bottom edges not. Computed in 64 bits: saved
// values near the ends of their 32-bit ranges must not wrap around onto a monitor.
bool saved_rectangle_touches(const WindowState& state, const MonitorArea& monitor);

// The largest size a restored window may take on these monitors: the largest work area among the
// monitors that hold a corner of the saved rectangle, or among all of them when none does (the system
// then places the window). No limit without monitors.
std::optional<PhysicalSize> restore_size_limit(const WindowState& state,
                                               const std::vector<MonitorArea>& monitors);

// Puts a saved record on the window, each part only when its flag is set: decorations; the position,
// only when some monitor holds a corner of the saved rectangle (a maximized window goes back to
// prev_x, prev_y); the size, no larger than restore_size_limit (a saved size far beyond the screens
// would ask the system for a surface it cannot make); maximized; full-screen. Does not show the window.
// Stops at the first failure.
WindowResult<Ok> apply_window_state(StateWindow& window, const WindowState& state, StateFlags flags);

// A new record from the window's current values, each only when its flag is set; the others keep the
// default record's values.
WindowResult<WindowState> capture_window_state(StateWindow& window, StateFlags flags);

// Brings a record up to date with the window, each part only when its flag is set. A maximized or
// minimized window keeps its last normal size and position in the record, and a size with a zero side
// is not taken. Stops at the first failing query; what was updated before it stays updated.
WindowResult<Ok> refresh_window_state(StateWindow& window, WindowState& state, StateFlags flags);

}  // namespace velka::desktop
