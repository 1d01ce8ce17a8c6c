/*
 * Keeps one run's window records in a vector ordered oldest first, guarded by mutex_, and connects
 * them to window calls. restore runs first for each window and moves its record to the back.
 * moved, resized and close_requested then update the records of known labels. states_to_save
 * refreshes the records of open windows and trims the list for writing. restoring_ names the
 * windows whose restore is in progress, so move and resize reports caused by that restore do not
 * overwrite the record being applied. Every lookup is a linear search by label.
 */
#include "desktop/window_state_keeper.hpp"

#include "desktop/window_state_bound.hpp"
#include "desktop/window_state_rules.hpp"

#include <algorithm>

namespace velka::desktop {

namespace {

// A template, so the same search serves the const states_ in record() and the mutable one
// everywhere else.
template <class States>
auto entry_of(States& states, const std::string& label) {
    return std::find_if(states.begin(), states.end(),
                        [&](const auto& entry) { return entry.first == label; });
}

// Null when the label has no record. The pointer is const when states is, and it is only good
// until states_ is next reordered or replaced, so callers use it under the lock that found it.
template <class States>
auto* record_of(States& states, const std::string& label) {
    const auto it = entry_of(states, label);
    return it == states.end() ? nullptr : &it->second;
}

}  // namespace

WindowStateKeeper::WindowStateKeeper(WindowStates saved, StateFlags flags)
    : flags_(flags), states_(std::move(saved)) {}

WindowResult<Ok> WindowStateKeeper::restore(StateWindow& window) {
    const std::string label = window.label();
    std::optional<WindowState> saved;
    {
        std::lock_guard lock(mutex_);
        // The window's record becomes the newest: the last to go when the file must shrink.
        if (const auto it = entry_of(states_, label); it != states_.end()) {
            // rotate moves the entries after it one place forward, keeping their order, and puts
            // this one last; e.g. restoring a in [a, b, c] gives [b, c, a].
            std::rotate(it, it + 1, states_.end());
            if (!is_default_record(states_.back().second)) saved = states_.back().second;
        }
        restoring_.insert(label);
    }
    // Clears the restoring mark on every return path, the early failures below included. It refers
    // to the local label, which is declared first and so outlives it.
    struct EndRestore {
        WindowStateKeeper& keeper;
        const std::string& label;
        ~EndRestore() {
            std::lock_guard lock(keeper.mutex_);
            keeper.restoring_.erase(label);
        }
    } end_restore{*this, label};

    bool show = true;
    if (saved) {
        if (auto applied = apply_window_state(window, *saved, flags_); !applied) return applied;
        show = saved->visible;
    } else {
        // A missing or default record is replaced by the window's current values, so the event
        // handlers, which ignore labels without a record, start tracking this window.
        auto captured = capture_window_state(window, flags_);
        if (!captured) return fail(std::move(captured).error());
        // Locked only after the capture's window calls are done.
        std::lock_guard lock(mutex_);
        if (WindowState* record = record_of(states_, label)) {
            *record = *captured;
        } else {
            states_.emplace_back(label, *captured);
        }
    }
    // Without a saved record, show stays true.
    if ((flags_ & kStateVisible) && show) {
        if (auto shown = window.show(); !shown) return shown;
        if (auto focused = window.set_focus(); !focused) return focused;
    }
    return Ok{};
}

void WindowStateKeeper::moved(StateWindow& window, PhysicalPosition position) {
    if (!(flags_ & kStatePosition)) return;
    const std::string label = window.label();
    {
        std::lock_guard lock(mutex_);
        // The lock is dropped before the window is queried. The record is then searched again
        // below, because states_ may have been reordered or replaced in between.
        if (restoring_.contains(label) || !record_of(states_, label)) return;
    }
    // A minimized window is moved off screen by some systems: that is not a place to return to.
    auto minimized = window.is_minimized();
    if (!minimized || *minimized) return;
    std::lock_guard lock(mutex_);
    WindowState* record = record_of(states_, label);
    if (!record) return;
    // The position before this move becomes prev; e.g. x 100 moved to 300 leaves prev_x 100 and x
    // 300. When maximizing moves the window, prev_x and prev_y keep its normal place, which is
    // where apply_window_state puts a maximized window.
    record->prev_x = record->x;
    record->prev_y = record->y;
    record->x = position.x;
    record->y = position.y;
}

void WindowStateKeeper::resized(StateWindow& window, PhysicalSize size) {
    if (!(flags_ & kStateSize)) return;
    const std::string label = window.label();
    {
        std::lock_guard lock(mutex_);
        if (restoring_.contains(label) || !record_of(states_, label)) return;
    }
    // The record keeps the normal size, the one to return to.
    auto maximized = window.is_maximized();
    // A failed query drops the event, as a maximized or minimized answer does.
    if (!maximized || *maximized) return;
    auto minimized = window.is_minimized();
    if (!minimized || *minimized) return;
    std::lock_guard lock(mutex_);
    WindowState* record = record_of(states_, label);
    if (!record) return;
    record->width = size.width;
    record->height = size.height;
}

void WindowStateKeeper::close_requested(StateWindow& window) {
    std::lock_guard lock(mutex_);
    // The record stays after the close: states_to_save finds no open window for it and keeps it as
    // refreshed here. The refresh result is discarded, and after a failure the parts updated
    // before it keep their new values.
    WindowState* record = record_of(states_, window.label());
    if (!record) return;
    (void)refresh_window_state(window, *record, flags_);
}

WindowResult<WindowStates> WindowStateKeeper::states_to_save(const WindowLookup& open_window) {
    std::lock_guard lock(mutex_);
    std::set<std::string> open;
    for (auto& [label, state] : states_) {
        StateWindow* window = open_window(label);
        if (!window) continue;
        open.insert(label);
        // On failure states_ is not fitted and nothing is handed out, but records refreshed before
        // the failing one keep their new values.
        if (auto refreshed = refresh_window_state(*window, state, flags_); !refreshed) {
            return fail(std::move(refreshed).error());
        }
    }
    // open holds only the labels whose window was found during this call. The fitted list replaces
    // states_, and a copy of it is returned.
    states_ =
        fit_window_states(std::move(states_), [&](const std::string& label) { return open.contains(label); });
    return states_;
}

// Returns a copy, so the caller holds nothing that the lock guards.
std::optional<WindowState> WindowStateKeeper::record(const std::string& label) const {
    std::lock_guard lock(mutex_);
    if (const WindowState* saved = record_of(states_, label)) return *saved;
    return std::nullopt;
}

}  // namespace velka::desktop
