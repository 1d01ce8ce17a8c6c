#pragma once
// What ping_server keeps for the life of the application: the endpoint cache, the two limits on
// concurrent work, and the resolver with its own threads. It holds suspended waiters, so it lives in
// the application state and goes before the runtime does, never in a static.

#include "games/endpoint_cache.hpp"
#include "games/probe_resolver.hpp"
#include "games/probe_sample.hpp"
#include "runtime/async_semaphore.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace velka::games {

inline constexpr std::size_t kConcurrentMeasurements = 4;
inline constexpr std::size_t kConcurrentDescriptorFetches = 2;

// Production values by default; tests inject a clock, a resolver and probe limits.
struct PingSettings {
    std::function<std::chrono::steady_clock::time_point()> now = [] {
        return std::chrono::steady_clock::now();
    };
    HostLookup lookup = system_host_lookup;
    std::chrono::milliseconds resolve_limit = kResolveLimit;
    ProbeTiming probe_timing{};
};

struct PingState {
    explicit PingState(PingSettings settings = {})
        : now(std::move(settings.now)),
          probe_timing(std::move(settings.probe_timing)),
          resolver(std::move(settings.lookup), kResolverThreads, settings.resolve_limit) {}
    PingState(const PingState&) = delete;
    PingState& operator=(const PingState&) = delete;

    std::function<std::chrono::steady_clock::time_point()> now;  // stamps and ages cache entries
    ProbeTiming probe_timing;
    // A permit covers one resolution and its three probes.
    runtime::AsyncSemaphore probe_slots{kConcurrentMeasurements};
    // A permit is held from before the descriptor request until its result is stored.
    runtime::AsyncSemaphore fetch_slots{kConcurrentDescriptorFetches};
    EndpointCache endpoints;
    ProbeResolver resolver;
};

// The application's PingState, built by the first ping_server call (once, however many race for it):
// an application that never measures a latency starts no resolver threads.
class LazyPingState {
  public:
    explicit LazyPingState(PingSettings settings = {}) : settings_(std::move(settings)) {}
    LazyPingState(const LazyPingState&) = delete;
    LazyPingState& operator=(const LazyPingState&) = delete;

    PingState& get() {
        std::call_once(built_, [this] { state_ = std::make_unique<PingState>(std::move(settings_)); });
        return *state_;
    }

  private:
    PingSettings settings_;
    std::once_flag built_;
    std::unique_ptr<PingState> state_;
};

}  // namespace velka::games
