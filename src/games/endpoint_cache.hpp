#pragma once
// The ping endpoints fetched per server, so that measuring a server again costs no descriptor request
// for 300 s. The absence of an endpoint is kept like an endpoint. The table is bounded by emptying it
// whole when a store finds it full, not by evicting single entries.

#include "formats/keyed_hash.hpp"
#include "games/ping_endpoint.hpp"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace velka::games {

inline constexpr std::chrono::seconds kEndpointFreshFor{300};
// A store that finds this many entries empties the table first.
inline constexpr std::size_t kEndpointCacheClearAt = 501;

struct CachedEndpoint {
    std::chrono::steady_clock::time_point fetched_at;
    std::optional<PingEndpoint> endpoint;
};

// Safe to use from any thread. The lock is held only inside each call: never across a fetch or a
// probe.
class EndpointCache {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The entry for `server_id` (compared byte for byte) when it was stored less than 300 whole seconds
    // before `now`; a stale entry stays where it is.
    std::optional<CachedEndpoint> fresh(const std::string& server_id, TimePoint now) const;

    // Inserts or replaces the entry, fetched at `now`, after emptying a full table.
    void store(const std::string& server_id, std::optional<PingEndpoint> endpoint, TimePoint now);

    std::size_t size() const;

  private:
    mutable std::mutex mutex_;
    // Server ids come from the page: a keyed hash, so that none can be chosen to share one bucket.
    std::unordered_map<std::string, CachedEndpoint, net::KeyedHash> entries_;
};

}  // namespace velka::games
