#pragma once
// Helper processes of a test (the platform stand-in, a browser) that end with the test, however the test
// ends. Each child runs in a process group of its own, so that stopping it also stops whatever it started
// in turn, and the kernel sends it SIGKILL when the test process dies (PR_SET_PDEATHSIG): a test that
// crashes or is killed leaves nothing behind that would hold its output open.
//
// The kernel sends that signal when the *thread* that forked ends, not the process; so every child is
// forked on one spawning thread that lives as long as the test process.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace velka::testing {

// Descriptors of the test that become the child's standard streams; -1 leaves the test's own stream.
// The child gets no other descriptor of the test's.
struct ChildStdio {
    int in = -1;
    int out = -1;
    int err = -1;
};

class ChildProcess {
  public:
    // Starts `argv[0]` (looked up in PATH when it holds no '/') with the test's environment. Nothing when
    // it could not be started.
    static std::optional<ChildProcess> start(const std::vector<std::string>& argv, ChildStdio stdio = {});

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // stop()
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    // The wait status once the child has ended on its own within `limit`; nothing while it still runs.
    std::optional<int> wait_for(std::chrono::milliseconds limit);

    // Asks the child's group to end (SIGTERM), insists after `grace` (SIGKILL), and reaps the child. The
    // wait status, or nothing when the child had been reaped already.
    std::optional<int> stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

  private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_ = -1;
};

}  // namespace velka::testing
