#include "support/child_process.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

extern char** environ;

namespace velka::testing {
namespace {

// Runs every fork on one thread that never ends (see the header): detached, it waits for the next start
// until the process exits. One start at a time.
class SpawningThread {
  public:
    static SpawningThread& instance() {
        // Never destroyed: the thread waits on it while static destructors run. A forked copy of the
        // test has no such thread, whatever its memory says: it makes its own.
        static std::mutex guard;
        static SpawningThread* spawner = nullptr;
        static pid_t owner = 0;
        std::lock_guard lock(guard);
        if (owner != ::getpid()) {
            spawner = new SpawningThread;
            owner = ::getpid();
        }
        return *spawner;
    }

    pid_t run(const std::function<pid_t()>& fork_child) {
        std::lock_guard one_at_a_time(start_mutex_);
        std::unique_lock lock(mutex_);
        job_ = &fork_child;
        changed_.notify_all();
        changed_.wait(lock, [this] { return job_ == nullptr; });
        return result_;
    }

  private:
    SpawningThread() {
        std::thread([this] {
            std::unique_lock lock(mutex_);
            for (;;) {
                changed_.wait(lock, [this] { return job_ != nullptr; });
                result_ = (*job_)();
                job_ = nullptr;
                changed_.notify_all();
            }
        }).detach();
    }

    std::mutex start_mutex_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<pid_t()>* job_ = nullptr;
    pid_t result_ = -1;
};

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void become_child(pid_t parent, char* const* argv, bool search_path, ChildStdio stdio) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The test may have died before prctl: then no signal would ever come.
    if (::getppid() != parent) ::_exit(126);
    const int targets[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    const int sources[] = {stdio.in, stdio.out, stdio.err};
    for (int i = 0; i < 3; ++i) {
        if (sources[i] >= 0 && sources[i] != targets[i] && ::dup2(sources[i], targets[i]) < 0) ::_exit(127);
    }
    // No other descriptor of the test (its pipes above all) stays open in the child.
    ::close_range(3, ~0U, 0);
    if (search_path) {
        ::execvp(argv[0], argv);
    } else {
        ::execve(argv[0], argv, environ);
    }
    ::_exit(127);
}

// Whether the child has ended, without reaping it: while it is not reaped its process id, and so its
// group's id, cannot be taken by another process.
bool has_ended(pid_t pid) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        if (errno != EINTR) return true;
    }
    return info.si_pid == pid;
}

int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv, ChildStdio stdio) {
    if (argv.empty()) return std::nullopt;
    std::vector<std::string> texts = argv;
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    const bool search_path = argv.front().find('/') == std::string::npos;

    const pid_t parent = ::getpid();
    const pid_t pid = SpawningThread::instance().run([&] {
        const pid_t child = ::fork();
        if (child == 0) become_child(parent, pointers.data(), search_path, stdio);
        return child;
    });
    if (pid < 0) return std::nullopt;
    // Both sides make the group, so that a signal to it reaches the child from the first moment.
    ::setpgid(pid, pid);
    return ChildProcess(pid);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        stop();
        pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    stop();
}

std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return std::nullopt;
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!has_ended(pid_)) {
        if (std::chrono::steady_clock::now() >= give_up) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // What the child left running in its group goes with it.
    ::kill(-pid_, SIGKILL);
    return reap(std::exchange(pid_, -1));
}

std::optional<int> ChildProcess::stop(std::chrono::milliseconds grace) {
    if (pid_ <= 0) return std::nullopt;
    ::kill(-pid_, SIGTERM);
    if (auto status = wait_for(grace)) return status;
    ::kill(-pid_, SIGKILL);
    return reap(std::exchange(pid_, -1));
}

}  // namespace velka::testing
