/*
 * Moves a WindowState between a StateWindow and its record, with each part gated by a StateFlags
 * bit. apply_window_state writes a saved record onto a window, checking the position and clamping
 * the size against the window's monitors through saved_rectangle_touches and restore_size_limit.
 * capture_window_state builds a fresh record, and refresh_window_state updates an existing one in
 * place. Each function returns the error of the first failing window call and stops there, so a
 * partial apply or refresh can happen. Width, height, x and y are kept as the normal geometry:
 * refresh skips them while the window is maximized or minimized.
 */
#include "desktop/window_state_rules.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

namespace velka::desktop {

namespace {

// Tests start <= value < start + length, with the sum taken in 64 bits so a monitor near the
// 32-bit limit cannot wrap; e.g. start 0 and length 1920 take 1919 but not 1920.
bool within(std::int64_t value, std::int32_t start, std::uint32_t length) {
    return start <= value && value < static_cast<std::int64_t>(start) + static_cast<std::int64_t>(length);
}

}  // namespace

bool saved_rectangle_touches(const WindowState& state, const MonitorArea& monitor) {
    const std::int64_t left = state.x;
    const std::int64_t top = state.y;
    // Right and bottom are one past the last pixel. A window that exactly fills a 1920-wide
    // monitor from x 0 has its right corners at 1920, outside the monitor, while its left corners
    // still touch it.
    const std::int64_t right = left + static_cast<std::int64_t>(state.width);
    const std::int64_t bottom = top + static_cast<std::int64_t>(state.height);
    const std::array<std::array<std::int64_t, 2>, 4> corners{
        {{left, top}, {right, top}, {left, bottom}, {right, bottom}}};
    for (const auto& [cx, cy] : corners) {
        if (within(cx, monitor.x, monitor.width) && within(cy, monitor.y, monitor.height)) return true;
    }
    return false;
}

std::optional<PhysicalSize> restore_size_limit(const WindowState& state,
                                               const std::vector<MonitorArea>& monitors) {
    std::optional<PhysicalSize> touched;
    std::optional<PhysicalSize> any;
    // Width and height are widened separately, so the limit can pair one monitor's width with
    // another's height; e.g. touched work areas of 1920x1040 and 1080x1880 give 1920x1880.
    const auto widen = [](std::optional<PhysicalSize>& limit, const MonitorArea& monitor) {
        if (!limit) limit = PhysicalSize{};
        limit->width = std::max(limit->width, monitor.work_width);
        limit->height = std::max(limit->height, monitor.work_height);
    };
    for (const MonitorArea& monitor : monitors) {
        widen(any, monitor);
        if (saved_rectangle_touches(state, monitor)) widen(touched, monitor);
    }
    // With no monitors both stay empty and no limit is returned.
    return touched ? touched : any;
}

WindowResult<Ok> apply_window_state(StateWindow& window, const WindowState& state, StateFlags flags) {
    if (flags & kStateDecorations) {
        if (auto done = window.set_decorated(state.decorated); !done) return done;
    }
    std::vector<MonitorArea> monitors;
    // The monitors are fetched once for both steps below, and only when one of those steps runs.
    if (flags & (kStatePosition | kStateSize)) {
        auto found = window.monitors();
        if (!found) return fail(std::move(found).error());
        monitors = std::move(found).value();
    }
    if (flags & kStatePosition) {
        bool on_screen = false;
        for (const MonitorArea& monitor : monitors)
            on_screen = on_screen || saved_rectangle_touches(state, monitor);
        // Off every monitor (one was removed since): the system places the window.
        if (on_screen) {
            // x and y of a maximized record hold the maximized place, because moved shifts the
            // normal place into prev_x and prev_y.
            const PhysicalPosition target = state.maximized ? PhysicalPosition{state.prev_x, state.prev_y}
                                                            : PhysicalPosition{state.x, state.y};
            if (auto done = window.set_outer_position(target); !done) return done;
        }
    }
    if (flags & kStateSize) {
        PhysicalSize size{state.width, state.height};
        // Each side is clamped on its own; e.g. a limit of 1920x1040 turns 5000x3000 into
        // 1920x1040 and 800x3000 into 800x1040.
        if (const auto limit = restore_size_limit(state, monitors)) {
            size.width = std::min(size.width, limit->width);
            size.height = std::min(size.height, limit->height);
        }
        if (auto done = window.set_inner_size(size); !done) return done;
    }
    // Maximizing comes after the normal position and size are set. A false maximized is not undone
    // here, whereas full-screen is set either way.
    if ((flags & kStateMaximized) && state.maximized) {
        if (auto done = window.maximize(); !done) return done;
    }
    if (flags & kStateFullscreen) {
        if (auto done = window.set_fullscreen(state.fullscreen); !done) return done;
    }
    return Ok{};
}

WindowResult<WindowState> capture_window_state(StateWindow& window, StateFlags flags) {
    WindowState state;
    if (flags & kStateSize) {
        auto size = window.inner_size();
        if (!size) return fail(std::move(size).error());
        state.width = size->width;
        state.height = size->height;
    }
    if (flags & kStatePosition) {
        auto position = window.outer_position();
        if (!position) return fail(std::move(position).error());
        state.x = position->x;
        state.y = position->y;
    }
    // Each row pairs a flag with the query that reads it and the field it fills; fields whose flag
    // is off keep WindowState's defaults.
    const std::array<std::tuple<StateFlag, WindowResult<bool> (StateWindow::*)(), bool*>, 4> switches{{
        {kStateMaximized, &StateWindow::is_maximized, &state.maximized},
        {kStateVisible, &StateWindow::is_visible, &state.visible},
        {kStateDecorations, &StateWindow::is_decorated, &state.decorated},
        {kStateFullscreen, &StateWindow::is_fullscreen, &state.fullscreen},
    }};
    for (const auto& [flag, query, field] : switches) {
        if (!(flags & flag)) continue;
        auto value = (window.*query)();
        if (!value) return fail(std::move(value).error());
        *field = *value;
    }
    return state;
}

WindowResult<Ok> refresh_window_state(StateWindow& window, WindowState& state, StateFlags flags) {
    bool maximized = false;
    bool minimized = false;
    // maximized is needed by the size and position steps as well as by its own flag, while
    // minimized is needed only by those steps. An answer that was not queried stays false.
    if (flags & (kStateSize | kStatePosition | kStateMaximized)) {
        auto answer = window.is_maximized();
        if (!answer) return fail(std::move(answer).error());
        maximized = *answer;
    }
    if (flags & (kStateSize | kStatePosition)) {
        auto answer = window.is_minimized();
        if (!answer) return fail(std::move(answer).error());
        minimized = *answer;
    }
    // The boolean fields are updated even for a maximized or minimized window; only the size and
    // position below are skipped.
    if (flags & kStateMaximized) state.maximized = maximized;
    if (flags & kStateFullscreen) {
        auto answer = window.is_fullscreen();
        if (!answer) return fail(std::move(answer).error());
        state.fullscreen = *answer;
    }
    if (flags & kStateDecorations) {
        auto answer = window.is_decorated();
        if (!answer) return fail(std::move(answer).error());
        state.decorated = *answer;
    }
    if (flags & kStateVisible) {
        auto answer = window.is_visible();
        if (!answer) return fail(std::move(answer).error());
        state.visible = *answer;
    }
    // Size and position are left as they were, so the record keeps the geometry from before the
    // window was maximized or minimized.
    if (maximized || minimized) return Ok{};
    if (flags & kStateSize) {
        auto size = window.inner_size();
        if (!size) return fail(std::move(size).error());
        // A zero side drops both sides, not just the zero one; e.g. a reported 0x600 leaves the
        // old width and height.
        if (size->width != 0 && size->height != 0) {
            state.width = size->width;
            state.height = size->height;
        }
    }
    if (flags & kStatePosition) {
        auto position = window.outer_position();
        if (!position) return fail(std::move(position).error());
        state.x = position->x;
        state.y = position->y;
    }
    return Ok{};
}

}  // namespace velka::desktop
