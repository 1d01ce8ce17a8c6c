#pragma once
// The single-instance plug-in, registered first: while the application is built it decides whether this
// process is the launcher's running instance. A later start hands its working directory and arguments to
// the running one and ends with exit code 0 before any window exists; the running one then gets the
// callback on the main thread.

#include "platform/gtk/plugin.hpp"
#include "platform/linux/single_instance_linux.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velka::platform::gtk {

class SingleInstancePlugin final : public Plugin {
  public:
    using Callback = std::function<void(Application& app, const std::vector<std::string>& args,
                                        const std::string& working_directory)>;
    using EndProcess = std::function<void()>;

    // `end_process` ends a start that has handed over; by default it flushes the standard streams and
    // ends the process with exit code 0 at once: nothing of the application exists yet that would need
    // cleaning up, and the async runtime's threads must not meet the static destructors.
    explicit SingleInstancePlugin(Callback on_second_instance, EndProcess end_process = {});

    // Problems of its own (no private folder, an unusable lock file) never stop the launcher: it then
    // runs without the guard.
    Result<Ok, std::string> initialize(Application& app) override;
    // The hand-over listener posts to the application's main thread: it stops before the application
    // goes away.
    void loop_ended(Application& app) override;

  private:
    Callback on_second_instance_;
    EndProcess end_process_;
    std::unique_ptr<SingleInstanceGuard> guard_;
};

}  // namespace velka::platform::gtk
