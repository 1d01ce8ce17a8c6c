#include "desktop/window_state_keeper.hpp"

#include "desktop/window_state_rules.hpp"

namespace velka::desktop {

WindowStateKeeper::WindowStateKeeper(WindowStates saved, StateFlags flags)
    : flags_(flags), states_(std::move(saved)) {}

WindowResult<Ok> WindowStateKeeper::restore(StateWindow& window) {
    const std::string label = window.label();
    std::optional<WindowState> saved;
    {
        std::lock_guard lock(mutex_);
        if (auto it = states_.find(label); it != states_.end() && !is_default_record(it->second))
            saved = it->second;
        restoring_.insert(label);
    }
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
        auto captured = capture_window_state(window, flags_);
        if (!captured) return fail(std::move(captured).error());
        std::lock_guard lock(mutex_);
        states_[label] = *captured;
    }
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
        if (restoring_.contains(label) || !states_.contains(label)) return;
    }
    // A minimized window is moved off screen by some systems: that is not a place to return to.
    auto minimized = window.is_minimized();
    if (!minimized || *minimized) return;
    std::lock_guard lock(mutex_);
    const auto it = states_.find(label);
    if (it == states_.end()) return;
    it->second.prev_x = it->second.x;
    it->second.prev_y = it->second.y;
    it->second.x = position.x;
    it->second.y = position.y;
}

void WindowStateKeeper::resized(StateWindow& window, PhysicalSize size) {
    if (!(flags_ & kStateSize)) return;
    const std::string label = window.label();
    {
        std::lock_guard lock(mutex_);
        if (restoring_.contains(label) || !states_.contains(label)) return;
    }
    // The record keeps the normal size, the one to return to.
    auto maximized = window.is_maximized();
    if (!maximized || *maximized) return;
    auto minimized = window.is_minimized();
    if (!minimized || *minimized) return;
    std::lock_guard lock(mutex_);
    const auto it = states_.find(label);
    if (it == states_.end()) return;
    it->second.width = size.width;
    it->second.height = size.height;
}

void WindowStateKeeper::close_requested(StateWindow& window) {
    std::lock_guard lock(mutex_);
    const auto it = states_.find(window.label());
    if (it == states_.end()) return;
    (void)refresh_window_state(window, it->second, flags_);
}

WindowResult<WindowStates> WindowStateKeeper::states_to_save(const WindowLookup& open_window) {
    std::lock_guard lock(mutex_);
    for (auto& [label, state] : states_) {
        StateWindow* window = open_window(label);
        if (!window) continue;
        if (auto refreshed = refresh_window_state(*window, state, flags_); !refreshed) {
            return fail(std::move(refreshed).error());
        }
    }
    return states_;
}

std::optional<WindowState> WindowStateKeeper::record(const std::string& label) const {
    std::lock_guard lock(mutex_);
    const auto it = states_.find(label);
    if (it == states_.end()) return std::nullopt;
    return it->second;
}

}  // namespace velka::desktop
