#pragma once
// The window-state file's content: a JSON object from window label to record, written pretty-printed
// (two spaces per level, no final line feed) with the record's keys in a fixed order.

#include "desktop/window_state.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velka::desktop {

using WindowStates = std::map<std::string, WindowState>;

std::string serialize_window_states(const WindowStates& states);

// Nothing when the text is not such an object, or when any record lacks one of its ten keys or holds a
// value of the wrong type or outside its range (a negative or fractional size, a position beyond 32 bits):
// one bad record makes the whole file unusable. Keys that are not part of a record are ignored.
std::optional<WindowStates> parse_window_states(std::string_view text);

}  // namespace velka::desktop
