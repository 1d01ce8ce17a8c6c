#pragma once
// A second start's side of the hand-over on Linux: connects to the running instance's socket and sends
// the hand-over, waiting at most `timeout` for each step.

#include <chrono>
#include <string>
#include <string_view>

namespace velka::platform {

enum class HandoverDelivery {
    // Connected: the message went out. Whether it arrived in time is not examined, as on Windows.
    sent,
    // No instance listens on the socket (none yet, or one that was killed): nothing was sent.
    no_listener,
};

HandoverDelivery send_handover(const std::string& socket_path, std::uint32_t format, std::string_view payload,
                               std::chrono::milliseconds timeout);

}  // namespace velka::platform
