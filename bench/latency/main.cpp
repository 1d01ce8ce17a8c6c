// bench_latency: the three parts of the latency benchmark, each run by bench/latency/run in the network
// namespace where it belongs.
//
//   bench_latency serve ADDRESS PORT
//   bench_latency measure ADDRESS PORT ROUNDS ADDED_DELAY_MS DELAY_KIND
//   bench_latency delay-line NEAR_NS NEAR_TUN FAR_NS FAR_TUN DELAY_US

#include "delay_line.hpp"
#include "game_server.hpp"
#include "measure.hpp"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    using namespace velka::bench;
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "serve" && argc == 4) {
            return serve_game_server(argv[2], static_cast<std::uint16_t>(std::stoul(argv[3])));
        }
        if (command == "measure" && argc == 7) {
            return measure({.address = argv[2],
                            .port = static_cast<std::uint16_t>(std::stoul(argv[3])),
                            .rounds = std::stoi(argv[4]),
                            .added_delay_ms = std::stod(argv[5]),
                            .delay_kind = argv[6]});
        }
        if (command == "delay-line" && argc == 7) {
            return run_delay_line({.near_namespace = argv[2],
                                   .near_device = argv[3],
                                   .far_namespace = argv[4],
                                   .far_device = argv[5],
                                   .delay = std::chrono::microseconds(std::stol(argv[6]))});
        }
    } catch (const std::exception& error) {
        std::cerr << "bench_latency: " << error.what() << "\n";
        return 2;
    }
    std::cerr << "usage: bench_latency serve ADDRESS PORT\n"
                 "       bench_latency measure ADDRESS PORT ROUNDS ADDED_DELAY_MS DELAY_KIND\n"
                 "       bench_latency delay-line NEAR_NS NEAR_TUN FAR_NS FAR_TUN DELAY_US\n";
    return 2;
}
