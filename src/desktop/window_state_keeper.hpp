#pragma once
// The window states of one run: loaded once at start, put on each window as it is created, kept up to
// date by the window's events, and handed over for writing when the event loop ends.
//
// One mutex guards the states. Window calls are never made while it is held during a restore, so a
// window back-end that reports a move while it is being moved cannot deadlock; such reports are ignored
// while the restore runs.

#include "desktop/state_window.hpp"
#include "desktop/window_state.hpp"
#include "desktop/window_state_json.hpp"

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace velka::desktop {

class WindowStateKeeper {
  public:
    explicit WindowStateKeeper(WindowStates saved, StateFlags flags = kAllStateFlags);

    // Right after the window is created: puts its saved record on it; without one (or with the default
    // record) records the window's own values instead. Then shows and focuses it when the visible flag
    // is set (with a saved record, only when it was visible). Ends at the first failing window call,
    // which is returned for tests and otherwise ignored.
    WindowResult<Ok> restore(StateWindow& window);

    // Window events. Windows without a record are ignored.
    void moved(StateWindow& window, PhysicalPosition position);
    void resized(StateWindow& window, PhysicalSize size);
    void close_requested(StateWindow& window);

    // At the end of the event loop: refreshes the record of every window that is still open (found by
    // label through `open_window`; records of closed windows stay as they are) and returns the records
    // for writing, oldest first, or the first refresh failure, in which case nothing should be written.
    // A window's record counts as new from its restore on. Records of labels without an open window are
    // let go, oldest first, as far as needed for the file to stay readable.
    using WindowLookup = std::function<StateWindow*(const std::string& label)>;
    WindowResult<WindowStates> states_to_save(const WindowLookup& open_window);

    std::optional<WindowState> record(const std::string& label) const;

  private:
    const StateFlags flags_;
    mutable std::mutex mutex_;
    WindowStates states_;  // oldest first
    std::set<std::string> restoring_;
};

}  // namespace velka::desktop
