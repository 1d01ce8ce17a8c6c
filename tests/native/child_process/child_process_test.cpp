#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

namespace velka::testing {
namespace {

using namespace std::chrono_literals;

// Gone, or a zombie that only waits for its new parent to reap it.
bool has_ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

bool ends_within(pid_t pid, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!has_ended(pid)) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A test process that starts a helper and then dies as a crashing test does, by a signal, without any
// destructor running: the helper goes with it.
TEST(ChildProcess, EndsWhenTheTestProcessDies) {
    for (const int signal : {SIGKILL, SIGSEGV}) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t test = ::fork();
        ASSERT_GE(test, 0);
        if (test == 0) {
            ::close(report[0]);
            // The helper is started from another thread than the one that dies last, as a test's worker
            // thread would.
            pid_t helper = -1;
            std::thread([&] {
                auto child = ChildProcess::start({"sleep", "60"});
                if (child) {
                    helper = child->pid();
                    new ChildProcess(std::move(*child));  // never stopped by this process
                }
            }).join();
            (void)!::write(report[1], &helper, sizeof helper);
            ::signal(signal, SIG_DFL);
            ::raise(signal);
            ::_exit(0);
        }
        ::close(report[1]);
        pid_t helper = -1;
        ASSERT_EQ(::read(report[0], &helper, sizeof helper), static_cast<ssize_t>(sizeof helper));
        ::close(report[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(test, &status, 0), test);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GT(helper, 0);
        EXPECT_TRUE(ends_within(helper, 10s))
            << "the helper outlived the test process (signal " << signal << ")";
    }
}

TEST(ChildProcess, StopEndsTheHelperAndWhatItStarted) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // A helper that starts a grandchild in its own group and prints its process id.
    auto helper = ChildProcess::start({"sh", "-c", "sleep 60 & echo $!; wait"}, {.out = report[1]});
    ::close(report[1]);
    ASSERT_TRUE(helper.has_value());
    std::string line;
    char c;
    while (::read(report[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(report[0]);
    const pid_t grandchild = std::stoi(line);

    const auto status = helper->stop(5s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(ends_within(grandchild, 10s));
    EXPECT_FALSE(helper->stop().has_value()) << "a stopped helper is reaped once";
}

TEST(ChildProcess, WaitForGivesTheExitStatus) {
    auto helper = ChildProcess::start({"sh", "-c", "exit 3"});
    ASSERT_TRUE(helper.has_value());
    const auto status = helper->wait_for(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 3);

    auto missing = ChildProcess::start({"/nonexistent/program"});
    ASSERT_TRUE(missing.has_value());
    const auto missing_status = missing->wait_for(30s);
    ASSERT_TRUE(missing_status.has_value());
    EXPECT_EQ(WEXITSTATUS(*missing_status), 127);
}

}  // namespace
}  // namespace velka::testing
