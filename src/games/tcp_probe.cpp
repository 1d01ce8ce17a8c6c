#include "games/tcp_probe.hpp"

#include <asio/experimental/deferred.hpp>
#include <asio/experimental/parallel_group.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace velka::games {

asio::awaitable<Sample> probe_tcp(SocketAddress target, ProbeTiming timing) {
    try {
        const auto executor = co_await asio::this_coro::executor;
        asio::ip::tcp::socket socket(executor);
        const auto t0 = timing.now();
        asio::steady_timer limit(executor, timing.limit);
        // Whichever finishes first cancels the other; both have completed when the group does.
        const auto [order, connect_error, limit_error] =
            co_await asio::experimental::make_parallel_group(
                socket.async_connect({target.ip, target.port}, asio::experimental::deferred),
                limit.async_wait(asio::experimental::deferred))
                .async_wait(asio::experimental::wait_for_one(), asio::use_awaitable);
        (void)limit_error;
        if (order[0] != 0 || connect_error) co_return std::nullopt;
        const auto sample = timing.now() - t0;
        std::error_code ignored;
        socket.close(ignored);
        co_return std::chrono::duration_cast<std::chrono::nanoseconds>(sample);
    } catch (const std::exception&) {
        // Only resource exhaustion can get here; a probe that cannot run measures nothing.
    }
    co_return std::nullopt;
}

}  // namespace velka::games
