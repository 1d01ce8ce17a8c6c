#pragma once
// Keeps the window-state file readable by the next start: a file the reader would refuse for its size
// would lose every record, the open window's included.

#include "desktop/window_state_json.hpp"

#include <cstddef>
#include <functional>
#include <string>

namespace velka::desktop {

// The records whose file is at most max_bytes long: records of labels that have no open window go,
// oldest first, until the rest fits; records of open windows always stay.
WindowStates fit_window_states(WindowStates states, const std::function<bool(const std::string&)>& is_open,
                               std::size_t max_bytes = kMaxWindowStateFileBytes);

}  // namespace velka::desktop
