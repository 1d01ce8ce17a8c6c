// single_instance_peer IDENTIFIER [ARGS...]: makes the single-instance decision of a launcher start
// with the given identifier, the way the launcher does (folder from the environment, its own working
// directory and command line), and reports the outcome in its exit code:
//   0  handed over to a running instance (as the launcher: it ends with 0)
//   10 became the first instance: prints "first" and holds on until its standard input closes
//   11 another instance holds the lock but could not be reached
//   12 the decision failed
#include "platform/linux/single_instance_linux.hpp"

#include <unistd.h>
#include <cstdio>

namespace {

// The peer as first instance is only ever killed or closed, never handed to; nothing runs.
class IgnoringMainThread final : public velka::runtime::MainThread {
  public:
    void post(std::function<void()>) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    auto settings = velka::platform::single_instance_settings_for_process(argv[1]);
    if (!settings) return 12;
    IgnoringMainThread main_thread;
    auto start = velka::platform::start_single_instance(
        *settings, [](velka::desktop::Handover) {}, main_thread);
    if (!start) return 12;
    switch (start->role) {
        case velka::desktop::InstanceRole::handed_over:
            return 0;
        case velka::desktop::InstanceRole::unreachable_first:
            return 11;
        case velka::desktop::InstanceRole::first:
            break;
    }
    std::puts("first");
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 10;
}
