#pragma once
// One launcher per Windows logon. The first start creates a named mutex and a hidden hand-over window;
// a later start finds the mutex taken, finds the window by its class and title, sends it its working
// directory and command line in a WM_COPYDATA message, and ends. The names derive from the application
// identifier and must never change between versions.

#include "core/result.hpp"
#include "desktop/instance_role.hpp"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace velka::platform::windows {

struct SingleInstanceSettings {
    std::string identifier;
    // What this start sends when another instance runs (encode_handover of the directory and command line).
    std::string payload;
    std::chrono::milliseconds send_timeout{10'000};
};

// The hand-over of this process: its current directory (empty when it cannot be read) and its command
// line split the way Windows programs split it, the program path first.
std::string handover_payload_for_process();

// Kept by the first instance for as long as it runs: the mutex, owned, and the hand-over window. The
// window belongs to the thread that started the instance; the guard must end on that thread.
class SingleInstanceGuard {
  public:
    virtual ~SingleInstanceGuard() = default;
    // The hand-over window, as a HWND.
    virtual void* window() const = 0;
};

struct SingleInstanceStart {
    desktop::InstanceRole role;
    // Set for the first instance only.
    std::unique_ptr<SingleInstanceGuard> guard;
};

// Decides this process's role. The first instance's callback runs on the starting thread, from its
// message loop, when a hand-over arrives. An error means the mutex or the window could not be made.
Result<SingleInstanceStart, std::string> start_single_instance(const SingleInstanceSettings& settings,
                                                               desktop::HandoverCallback on_handover);

}  // namespace velka::platform::windows
