// handover_peer IDENTIFIER [ARGS...]: makes the single-instance decision of a launcher start with the
// given identifier, handing over its real working directory and command line, and reports the outcome
// in its exit code: 0 handed over (as the launcher), 10 became the first instance, 11 another instance
// holds the mutex but has no hand-over window, 12 the decision failed.
#include "platform/windows/single_instance_windows.hpp"

#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    velka::platform::windows::SingleInstanceSettings settings;
    settings.identifier = argv[1];
    settings.payload = velka::platform::windows::handover_payload_for_process();
    auto start = velka::platform::windows::start_single_instance(settings, [](velka::desktop::Handover) {});
    if (!start) return 12;
    switch (start->role) {
        case velka::desktop::InstanceRole::handed_over:
            return 0;
        case velka::desktop::InstanceRole::unreachable_first:
            return 11;
        case velka::desktop::InstanceRole::first:
            return 10;
    }
    return 12;
}
