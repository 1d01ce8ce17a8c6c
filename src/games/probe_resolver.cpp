#include "games/probe_resolver.hpp"

#include "games/address_filter.hpp"
#include "runtime/one_shot.hpp"

#include <asio/experimental/awaitable_operators.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <atomic>
#include <memory>

namespace velka::games {

std::vector<asio::ip::address> system_host_lookup(const std::string& host, std::uint16_t port) {
    std::vector<asio::ip::address> addresses;
    // The C resolver would stop at a NUL and look up a different name.
    if (host.find('\0') != std::string::npos) return addresses;
    asio::io_context context;
    asio::ip::tcp::resolver resolver(context);
    std::error_code error;
    // No AI_ADDRCONFIG: the probe decides which families it can use.
    const auto results =
        resolver.resolve(host, std::to_string(port), asio::ip::resolver_base::numeric_service, error);
    if (error) return addresses;
    for (const auto& entry : results) addresses.push_back(entry.endpoint().address());
    return addresses;
}

ProbeResolver::ProbeResolver(HostLookup lookup, unsigned threads, std::chrono::milliseconds limit)
    : lookup_(std::move(lookup)), limit_(limit), pool_(threads == 0 ? 1 : threads) {}

asio::awaitable<std::optional<std::vector<asio::ip::address>>> ProbeResolver::resolve(std::string host,
                                                                                      std::uint16_t port) {
    using Addresses = std::vector<asio::ip::address>;
    asio::steady_timer limit(co_await asio::this_coro::executor, limit_);

    // The lookup owns its end of the one-shot and the flag: a result that comes after the caller gave up
    // is handed to shared state and dropped with it, and a lookup still queued then is not started.
    auto [sender, receiver] = runtime::make_one_shot<Addresses>();
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    asio::post(pool_, [lookup = lookup_, host = std::move(host), port, sender = std::move(sender),
                       abandoned]() mutable {
        if (abandoned->load()) return;
        Addresses addresses;
        try {
            addresses = lookup(host, port);
        } catch (...) {
            // A failed lookup is no address.
        }
        sender.send(std::move(addresses));
    });

    using namespace asio::experimental::awaitable_operators;
    auto first = co_await (receiver.wait() || limit.async_wait(asio::use_awaitable));
    // From here on nobody waits for this lookup, whatever ended the wait.
    abandoned->store(true);
    if (first.index() != 0) co_return std::nullopt;
    co_return std::get<0>(std::move(first));
}

std::optional<SocketAddress> pick_probe_address(const std::vector<asio::ip::address>& addresses,
                                                std::uint16_t port, bool allow_any_address) {
    for (const asio::ip::address& address : addresses) {
        if (allow_any_address || is_public_ip(address)) return SocketAddress{address, port};
    }
    return std::nullopt;
}

asio::awaitable<std::optional<SocketAddress>> resolve_probe_address(ProbeResolver& resolver, std::string host,
                                                                    std::uint16_t port,
                                                                    bool allow_any_address) {
    const std::optional<std::vector<asio::ip::address>> addresses =
        co_await resolver.resolve(std::move(host), port);
    if (!addresses) co_return std::nullopt;
    co_return pick_probe_address(*addresses, port, allow_any_address);
}

}  // namespace velka::games
