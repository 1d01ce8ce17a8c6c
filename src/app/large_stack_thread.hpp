#pragma once
// Runs one piece of start-up work on a thread of its own with a large stack and waits for it, so that
// the main thread can keep the executable's small default stack.

#include <cstddef>
#include <functional>

namespace velka::app {

inline constexpr std::size_t kContextThreadStackBytes = 8 * 1024 * 1024;

// False when the thread cannot be created (the work has not run). An exception that escapes `work` is
// caught on its thread and rethrown here.
bool run_on_large_stack(const std::function<void()>& work,
                        std::size_t stack_bytes = kContextThreadStackBytes);

}  // namespace velka::app
