#include "games/endpoint_cache.hpp"

namespace velka::games {

std::optional<CachedEndpoint> EndpointCache::fresh(const std::string& server_id, TimePoint now) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(server_id);
    if (it == entries_.end()) return std::nullopt;
    // Whole seconds, truncated: an entry 299.9 s old still answers.
    const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - it->second.fetched_at);
    if (age >= kEndpointFreshFor) return std::nullopt;
    return it->second;
}

void EndpointCache::store(const std::string& server_id, std::optional<PingEndpoint> endpoint, TimePoint now) {
    std::lock_guard lock(mutex_);
    // clear() keeps the buckets: a table that filled up once is likely to fill up again.
    if (entries_.size() >= kEndpointCacheClearAt) entries_.clear();
    entries_.insert_or_assign(server_id, CachedEndpoint{now, std::move(endpoint)});
}

std::size_t EndpointCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace velka::games
