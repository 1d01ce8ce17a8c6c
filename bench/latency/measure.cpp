/*
 * Runs every probe from one coroutine on a single io_context, alternating A2S and TCP within each
 * round, with games::kProbeAttempts sequential attempts of each per round. Every answered attempt
 * goes into samples_ms. The best attempt of each round is also converted by games::latency_ms into
 * reported_ms, the figure a ping reply would carry. After the loop, print_row turns each Figures
 * into one table row and checks its median against the added delay.
 */
#include "measure.hpp"

#include "games/a2s_probe.hpp"
#include "games/latency_measurement.hpp"
#include "games/tcp_probe.hpp"
#include "runtime/runtime.hpp"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace velka::bench {

namespace {

using games::PingProtocol;

struct Figures {
    const char* name;
    std::vector<double> samples_ms;          // the probes that answered
    std::vector<std::uint32_t> reported_ms;  // best of three, as ping_server answers
    // Counts every probe sent, answered or not, so the answered column shows the loss.
    int attempts = 0;
};

// Takes the values by copy, so sorting leaves the caller's samples alone; nearest rank by
// rounding, e.g. p 0.95 over 200 values gives index lround(189.05) = 189. An empty vector would
// underflow size() - 1, so print_row checks samples_ms first, and reported_ms is then non-empty
// because any answer sets best.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[at];
}

asio::awaitable<void> run_rounds(games::SocketAddress target, int rounds, Figures& a2s, Figures& tcp) {
    Figures* const both[] = {&a2s, &tcp};
    for (int round = 0; round < rounds; ++round) {
        for (Figures* figures : both) {
            std::optional<std::chrono::nanoseconds> best;
            for (int attempt = 0; attempt < games::kProbeAttempts; ++attempt) {
                // A new probe per attempt, awaited at once, so attempts never overlap.
                auto probe = figures == &a2s ? games::probe_a2s(target) : games::probe_tcp(target);
                const games::Sample sample = co_await std::move(probe);
                ++figures->attempts;
                if (!sample) continue;
                figures->samples_ms.push_back(std::chrono::duration<double, std::milli>(*sample).count());
                // best keeps the smallest answered sample of this round; a round with no answer
                // adds nothing to reported_ms.
                if (!best || *sample < *best) best = sample;
            }
            if (best) figures->reported_ms.push_back(games::latency_ms(*best));
        }
    }
}

bool print_row(const Figures& f, double added) {
    if (f.samples_ms.empty()) {
        std::printf("%-5s %7d/%-7d no answer\n", f.name, 0, f.attempts);
        return false;
    }
    const double median = percentile(f.samples_ms, 0.5);
    const double reported =
        static_cast<double>(percentile(std::vector<double>(f.reported_ms.begin(), f.reported_ms.end()), 0.5));
    std::printf("%-5s %7zu/%-7d %8.3f %8.3f %8.3f %8.3f %+9.3f %8.0f %+9.0f\n", f.name, f.samples_ms.size(),
                f.attempts, percentile(f.samples_ms, 0.0), median, percentile(f.samples_ms, 0.95),
                percentile(f.samples_ms, 1.0), median - added, reported, reported - added);
    // Passes when the median of all answered samples is within 1 ms of the added delay, e.g. 20.4
    // ms against 20 ms passes and 21.2 ms fails; the reported column is not checked.
    return std::abs(median - added) < 1.0;
}

}  // namespace

int measure(const MeasureOptions& options) {
    const games::SocketAddress target{asio::ip::make_address(options.address), options.port};
    Figures a2s{"a2s", {}, {}, 0};
    Figures tcp{"tcp", {}, {}, 0};
    asio::io_context io;
    // The completion handler rethrows a failure of the coroutine, so it escapes from io.run below.
    asio::co_spawn(io, run_rounds(target, options.rounds, a2s, tcp), [](std::exception_ptr error) {
        if (error) std::rethrow_exception(error);
    });
    io.run();

    std::printf("added delay %.3f ms (%s), %d rounds of 3 probes each, to %s port %u\n",
                options.added_delay_ms, options.delay_kind.c_str(), options.rounds, options.address.c_str(),
                options.port);
    std::printf("%-5s %15s %8s %8s %8s %8s %9s %8s %9s\n", "probe", "answered", "min", "median", "p95", "max",
                "error", "reported", "error");
    std::printf("%-5s %15s %8s %8s %8s %8s %9s %8s %9s\n", "", "", "ms", "ms", "ms", "ms", "ms", "ms", "ms");
    // Both rows are printed before their results are combined, so a failing A2S row does not hide
    // the TCP row.
    const bool a2s_ok = print_row(a2s, options.added_delay_ms);
    const bool tcp_ok = print_row(tcp, options.added_delay_ms);
    std::printf("median error under 1 ms: %s\n", a2s_ok && tcp_ok ? "yes" : "NO");
    std::printf(
        "(reported: the best of 3 in whole milliseconds, as ping_server answers; truncation takes up to 1 "
        "ms off)\n");
    return a2s_ok && tcp_ok ? 0 : 1;
}

}  // namespace velka::bench
