#pragma once
// ping_server against a loopback API, with a clock the test moves and the resolver's lookups recorded.

#include "games/server_latency.hpp"
#include "native/launch/api_fixture.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace velka::games::testing {

inline constexpr const char* kServerId = "8245f60a-1c3e-4284-b553-374f45068244";

inline std::string descriptor_path(const std::string& server_id) {
    return "/v1/servers/" + server_id + "/launch";
}

// A descriptor whose latency is measured at host:port with the given protocol.
inline nlohmann::json descriptor(const std::string& server_id, const std::string& host,
                                 std::uint16_t ping_port, const char* protocol = "a2s") {
    return {{"serverId", server_id},
            {"gameId", "cs2"},
            {"steamAppId", 730},
            {"method", "steam_uri"},
            {"uri", "steam://connect/" + host + ":27015"},
            {"host", host},
            {"port", 27015},
            {"note", "n"},
            {"ping", {{"protocol", protocol}, {"port", ping_port}}}};
}

class LatencyFixture : public ApiFixture {
  public:
    // `probe_limit`: how long a probe waits for its answer (short where nothing will answer).
    explicit LatencyFixture(std::string api_host = "127.0.0.1", unsigned api_threads = 1,
                            std::chrono::milliseconds probe_limit = kProbeLimit)
        : ApiFixture(std::move(api_host), api_threads), state_(settings(probe_limit)) {}

    using Answer = Result<nlohmann::ordered_json, CommandError>;

    Answer ping(std::string server_id = kServerId) { return run(start_ping(std::move(server_id))); }
    asio::awaitable<Answer> start_ping(std::string server_id) {
        return ping_server_command(state_, services(), tokens(), std::move(server_id));
    }

    void serve(const std::string& server_id, int status, const std::string& body) {
        api().reply(descriptor_path(server_id), test::Reply::json(status, body));
    }

    std::size_t fetches(const std::string& server_id = kServerId) const {
        return requests_to(descriptor_path(server_id)).size();
    }

    void advance(std::chrono::nanoseconds by) { offset_ += by.count(); }

    std::vector<std::string> lookups() const {
        std::lock_guard lock(mutex_);
        return lookups_;
    }

    PingState& state() { return state_; }

  private:
    PingSettings settings(std::chrono::milliseconds probe_limit) {
        return {
            .now =
                [this] {
                    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(offset_.load()));
                },
            .lookup =
                [this](const std::string& host, std::uint16_t port) {
                    {
                        std::lock_guard lock(mutex_);
                        lookups_.push_back(host);
                    }
                    return system_host_lookup(host, port);
                },
            .resolve_limit = kResolveLimit,
            .probe_timing = {.limit = probe_limit}};
    }

    // Starts well away from zero, so that "300 s before" is still a valid time.
    std::atomic<std::int64_t> offset_{std::chrono::nanoseconds(std::chrono::hours(1)).count()};
    mutable std::mutex mutex_;
    std::vector<std::string> lookups_;
    PingState state_;  // last: its clock and lookup use the members above
};

}  // namespace velka::games::testing
