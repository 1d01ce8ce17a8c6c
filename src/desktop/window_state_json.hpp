#pragma once
// The window-state file's content: a JSON object from window label to record, written pretty-printed
// (two spaces per level, no final line feed) with the record's keys in a fixed order.

#include "desktop/window_state.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velka::desktop {

// One record per label, oldest first: the file keeps this order, so that the records used least recently
// are known when some must go.
using WindowStates = std::vector<std::pair<std::string, WindowState>>;

// A state file holds a few hundred bytes per window; anything larger than this is not read as one.
inline constexpr std::size_t kMaxWindowStateFileBytes = 1024 * 1024;

std::string serialize_window_states(const WindowStates& states);
// One record as the file holds it, without the ",\n" that separates it from the next: the file is "{}"
// without records, else "{\n", the records and "\n}".
std::string window_state_record_text(const std::string& label, const WindowState& state);

// The records in file order. Nothing when the text is not such an object, or when any record lacks one of its
// ten keys or holds a value of the wrong type or outside its range (a negative or fractional size, a position
// beyond 32 bits): one bad record makes the whole file unusable. Keys that are not part of a record are
// ignored; of a label given twice the last record counts, at the place of the first.
std::optional<WindowStates> parse_window_states(std::string_view text);

}  // namespace velka::desktop
