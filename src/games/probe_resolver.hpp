#pragma once
// Name resolution for the latency probes. Lookups run on a small pool of the resolver's own, so that
// lookups the system takes long over cannot occupy the blocking pool the rest of the launcher shares,
// and each is raced against a limit: a caller gives up after the limit, while its lookup finishes in
// the background and its result is dropped.

#include "games/probe_sample.hpp"

#include <asio/awaitable.hpp>
#include <asio/ip/address.hpp>
#include <asio/thread_pool.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velka::games {

inline constexpr std::chrono::milliseconds kResolveLimit{3000};
// As many as the measurements that may run at once.
inline constexpr unsigned kResolverThreads = 4;

// Blocking resolution of (host, port): the addresses in the resolver's order, none on failure.
using HostLookup = std::function<std::vector<asio::ip::address>(const std::string& host, std::uint16_t port)>;

// The system's resolver (getaddrinfo). An IP literal resolves to itself.
std::vector<asio::ip::address> system_host_lookup(const std::string& host, std::uint16_t port);

class ProbeResolver {
  public:
    explicit ProbeResolver(HostLookup lookup = system_host_lookup, unsigned threads = kResolverThreads,
                           std::chrono::milliseconds limit = kResolveLimit);
    // Waits for the lookups that are running; queued ones are dropped.
    ~ProbeResolver() = default;
    ProbeResolver(const ProbeResolver&) = delete;
    ProbeResolver& operator=(const ProbeResolver&) = delete;

    // The addresses, or nothing when the lookup fails or the limit (counted from the call) passes first.
    asio::awaitable<std::optional<std::vector<asio::ip::address>>> resolve(std::string host,
                                                                           std::uint16_t port);

  private:
    HostLookup lookup_;
    std::chrono::milliseconds limit_;
    asio::thread_pool pool_;
};

// The address a probe may go to: the first one when any address is allowed (a local platform in
// development), else the first public one.
std::optional<SocketAddress> pick_probe_address(const std::vector<asio::ip::address>& addresses,
                                                std::uint16_t port, bool allow_any_address);

// Resolves and picks; nothing when the resolution fails, times out or gives no acceptable address.
asio::awaitable<std::optional<SocketAddress>> resolve_probe_address(ProbeResolver& resolver, std::string host,
                                                                    std::uint16_t port,
                                                                    bool allow_any_address);

}  // namespace velka::games
