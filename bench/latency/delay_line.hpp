#pragma once
// A link between two network namespaces made of a TUN device in each, with a delay on one direction:
// what `tc netem delay` does on an interface, for kernels built without netem. Packets from the first
// device go to the second at once; packets from the second reach the first after the delay. Real
// kernel sockets stand on both ends, so a TCP handshake is delayed like any datagram.

#include <chrono>
#include <string>

namespace velka::bench {

struct DelayLineOptions {
    std::string near_namespace;  // a name under /run/netns
    std::string near_device;     // an existing persistent TUN device in it
    std::string far_namespace;
    std::string far_device;
    std::chrono::microseconds delay{20'000};  // on packets from far to near
};

// Attaches to both devices, prints "ready" and forwards until the process is ended. Answers 1 when a
// device cannot be attached.
int run_delay_line(const DelayLineOptions& options);

}  // namespace velka::bench
