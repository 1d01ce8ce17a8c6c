#pragma once
// The single-instance plug-in, registered first: while the application is built it decides whether this
// process is the launcher's running instance. A later start hands its working directory and arguments to
// the running one and ends with exit code 0 before any window exists; the running one then gets the
// callback on the main thread. How the starts meet (a lock and a socket on Linux) is the composition
// root's choice: it hands the plug-in a StartInstance.

#include "desktop/instance_role.hpp"
#include "platform/gtk/plugin.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velka::platform::gtk {

// This process's role among the launcher's starts.
struct InstanceStart {
    desktop::InstanceRole role;
    // The first instance only: ends the hand-overs once the main loop has ended. It also owns what makes
    // this process the running instance (the lock stays taken until the plug-in goes).
    std::function<void()> stop_listening;
};

// Decides the role; hand-overs to the first instance reach `on_handover` on the application's main
// thread. Nothing when the decision could not be made (the launcher then runs without the guard).
using StartInstance =
    std::function<std::optional<InstanceStart>(Application& app, desktop::HandoverCallback on_handover)>;

class SingleInstancePlugin final : public Plugin {
  public:
    using Callback = std::function<void(Application& app, const std::vector<std::string>& args,
                                        const std::string& working_directory)>;
    using EndProcess = std::function<void()>;

    // `end_process` ends a start that has handed over; by default it flushes the standard streams and
    // ends the process with exit code 0 at once: nothing of the application exists yet that would need
    // cleaning up, and the async runtime's threads must not meet the static destructors.
    SingleInstancePlugin(StartInstance start_instance, Callback on_second_instance,
                         EndProcess end_process = {});

    // Problems of its own (no private folder, an unusable lock file) never stop the launcher: it then
    // runs without the guard.
    Result<Ok, std::string> initialize(Application& app) override;
    // The hand-over listener posts to the application's main thread: it stops before the application
    // goes away.
    void loop_ended(Application& app) override;

  private:
    StartInstance start_instance_;
    Callback on_second_instance_;
    EndProcess end_process_;
    std::function<void()> stop_listening_;
};

}  // namespace velka::platform::gtk
