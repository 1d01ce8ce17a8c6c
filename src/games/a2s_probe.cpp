/*
 * Times one A2S info query to a target over a new connected UDP socket until a datagram that
 * counts as an answer arrives. Each receive races a single deadline timer. The result is the
 * elapsed nanoseconds, or nothing on a socket error, a short send, the limit or an exception.
 */
#include "games/a2s_probe.hpp"

#include <asio/buffer.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/deferred.hpp>
#include <asio/experimental/parallel_group.hpp>
#include <asio/ip/udp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace velka::games {

namespace {

std::optional<asio::ip::udp::socket> open_connected_socket(const asio::any_io_executor& executor,
                                                           const SocketAddress& target) {
    // The socket's family follows the target's, so the bind and the connect use the same family.
    const asio::ip::udp family = target.ip.is_v6() ? asio::ip::udp::v6() : asio::ip::udp::v4();
    asio::ip::udp::socket socket(executor);
    std::error_code error;
    socket.open(family, error);
    // Port 0 lets the system pick the local port; each step runs only while no earlier step has
    // set the error.
    if (!error) socket.bind({family, 0}, error);
    // Connected, the socket only receives datagrams from the target.
    if (!error) socket.connect({target.ip, target.port}, error);
    if (error) return std::nullopt;
    return socket;
}

}  // namespace

asio::awaitable<Sample> probe_a2s(SocketAddress target, ProbeTiming timing) {
    try {
        const auto executor = co_await asio::this_coro::executor;
        std::optional<asio::ip::udp::socket> socket = open_connected_socket(executor, target);
        if (!socket) co_return std::nullopt;

        // The clock starts before the send, so the sample covers the send as well as the round
        // trip.
        const auto t0 = timing.now();
        const auto [send_error, sent] = co_await socket->async_send(
            asio::buffer(kA2sInfoQuery), asio::experimental::as_tuple(asio::use_awaitable));
        if (send_error || sent != kA2sInfoQuery.size()) co_return std::nullopt;

        std::array<std::uint8_t, kA2sReceiveBuffer> buffer{};
        // The timer is armed once, outside the loop, so the limit bounds the whole wait, datagrams
        // that are skipped included, and not each receive.
        asio::steady_timer limit(executor, timing.limit);
        for (;;) {
            const auto [order, receive_error, received, limit_error] =
                co_await asio::experimental::make_parallel_group(
                    socket->async_receive(asio::buffer(buffer), asio::experimental::deferred),
                    limit.async_wait(asio::experimental::deferred))
                    .async_wait(asio::experimental::wait_for_one(), asio::use_awaitable);
            (void)limit_error;
            // order[0] is the index of the operation that finished first; 1 means the timer fired
            // before any datagram came, so the limit was reached.
            if (order[0] != 0 || receive_error) co_return std::nullopt;
            // Only the received bytes are checked; a datagram that is not an answer sends the loop
            // back to receive against the same timer.
            if (is_a2s_answer(std::span(buffer.data(), received))) {
                co_return std::chrono::duration_cast<std::chrono::nanoseconds>(timing.now() - t0);
            }
        }
    } catch (const std::exception&) {
        // Only resource exhaustion can get here; a probe that cannot run measures nothing.
    }
    co_return std::nullopt;
}

}  // namespace velka::games
