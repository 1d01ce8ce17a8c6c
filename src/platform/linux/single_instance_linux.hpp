#pragma once
// One launcher per user on Linux, with the same behaviour as the Windows hand-over: the first start
// takes a lock (the Windows mutex) and listens on a Unix socket beside it (the hand-over window); a later
// start finds the lock taken, sends its working directory and command line to the socket, and ends. When
// the lock is taken but no one listens, the later start runs as a full instance without a socket.

#include "core/result.hpp"
#include "desktop/instance_role.hpp"
#include "platform/linux/single_instance_folder.hpp"
#include "platform/linux/single_instance_listener.hpp"
#include "platform/linux/single_instance_lock.hpp"
#include "runtime/runtime.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velka::platform {

struct SingleInstanceSettings {
    // The user's private folder (single_instance_folder) and the names derived from the identifier.
    std::string folder;
    std::string identifier;
    // What this start hands over when another instance runs.
    std::string working_directory;
    std::vector<std::string> arguments;
    std::chrono::milliseconds send_timeout{10'000};
    HandoverListener::Options listener;
};

// Settings for this process: the folder for the current user, the current working directory (empty
// when it cannot be read) and the process's own command line.
Result<SingleInstanceSettings, std::string> single_instance_settings_for_process(std::string_view identifier);

// Kept by the first instance for as long as it runs: the lock and the listening socket.
class SingleInstanceGuard {
  public:
    SingleInstanceGuard(std::optional<InstanceLock> lock, std::unique_ptr<HandoverListener> listener)
        : lock_(std::move(lock)), listener_(std::move(listener)) {}

    // No more hand-overs (the main loop that would run them has ended); the lock stays taken.
    void stop_listening() { listener_.reset(); }

  private:
    // Members end in reverse order: the socket goes before the lock that makes it ours.
    std::optional<InstanceLock> lock_;
    std::unique_ptr<HandoverListener> listener_;
};

struct SingleInstanceStart {
    desktop::InstanceRole role;
    // Set for the first instance only.
    std::unique_ptr<SingleInstanceGuard> guard;
};

// Decides this process's role. The first instance's callback runs on `main_thread`, which must outlive
// the guard. An error means the decision could not be made (the folder or lock file is unusable).
Result<SingleInstanceStart, std::string> start_single_instance(const SingleInstanceSettings& settings,
                                                               desktop::HandoverCallback on_handover,
                                                               runtime::MainThread& main_thread);

}  // namespace velka::platform
