#pragma once
// What the single-instance check at start-up decided about this process.

#include "desktop/handover_message.hpp"

#include <functional>

namespace velka::desktop {

enum class InstanceRole {
    // No other instance runs: this process holds the lock and receives the hand-overs of later starts.
    first,
    // Another instance runs and has been sent this start's hand-over: the process ends with exit code 0.
    handed_over,
    // Another instance holds the lock but cannot be reached (it is still starting, or its receiver is
    // gone): this process runs as a full instance, without a receiver of its own.
    unreachable_first,
};

// Called on the main thread with the hand-over of a later start.
using HandoverCallback = std::function<void(Handover handover)>;

}  // namespace velka::desktop
