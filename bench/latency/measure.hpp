#pragma once
// The near end of the benchmark link: many rounds of the launcher's own probes against the game
// server, with the figures printed next to the delay that was added to the link.

#include <cstdint>
#include <string>

namespace velka::bench {

struct MeasureOptions {
    std::string address;
    std::uint16_t port = 0;
    int rounds = 200;
    double added_delay_ms = 20.0;
    std::string delay_kind;  // how the delay was added, for the report
};

// Prints the table; answers 0 when every median lies within 1 ms of the added delay, else 1.
int measure(const MeasureOptions& options);

}  // namespace velka::bench
