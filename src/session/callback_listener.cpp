#include "session/callback_listener.hpp"

#include "formats/callback_request.hpp"
#include "runtime/runtime.hpp"
#include "session/reply_pages.hpp"

#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <array>

namespace velka::session {
namespace {

using namespace asio::experimental::awaitable_operators;
using asio::ip::tcp;

constexpr auto kAsTuple = asio::experimental::as_tuple(asio::use_awaitable);
constexpr std::size_t kReadPiece = 1'024;
// Reading stops once the buffer holds more than this without a CR LF.
constexpr std::size_t kMaxRequestLine = 8'191;
constexpr std::string_view kOk = "200 OK";
constexpr std::string_view kBadRequest = "400 Bad Request";

asio::awaitable<void> sleep_until(std::chrono::steady_clock::time_point when) {
    asio::steady_timer timer(co_await asio::this_coro::executor, when);
    co_await timer.async_wait(asio::use_awaitable);
}

asio::awaitable<void> sleep_for(std::chrono::milliseconds duration) {
    asio::steady_timer timer(co_await asio::this_coro::executor, duration);
    co_await timer.async_wait(asio::use_awaitable);
}

// Reads until end of stream, a CR LF, or more than kMaxRequestLine bytes; nothing on a read error.
asio::awaitable<std::optional<std::string>> read_request_line(tcp::socket& connection) {
    std::string buffer;
    buffer.reserve(kReadPiece);
    std::array<char, kReadPiece> piece;
    for (;;) {
        auto [error, count] = co_await connection.async_read_some(asio::buffer(piece), kAsTuple);
        if (error == asio::error::eof) break;
        if (error) co_return std::nullopt;
        // A CR LF may straddle two reads: look from the byte before the new ones.
        const std::size_t search_from = buffer.empty() ? 0 : buffer.size() - 1;
        buffer.append(piece.data(), count);
        if (buffer.find("\r\n", search_from) != std::string::npos || buffer.size() > kMaxRequestLine) break;
    }
    co_return buffer;
}

// Reads and throws away what the peer still sends, up to `limit` bytes or the end of the stream, so
// that closing does not reset the connection while the browser still reads the page.
asio::awaitable<void> drain(tcp::socket& connection, std::size_t limit) {
    std::array<char, kReadPiece> piece;
    std::size_t drained = 0;
    while (drained < limit) {
        auto [error, count] = co_await connection.async_read_some(asio::buffer(piece), kAsTuple);
        if (error) co_return;
        drained += count;
    }
}

// Hands the code to the flow and waits for its verdict: the page the browser gets.
asio::awaitable<std::string_view> deliver_code(std::string code, CallbackSender& sender,
                                               const CallbackTimings& timings) {
    auto [reply, verdict] = runtime::make_one_shot<bool>();
    CallbackMessage message = CallbackCode{std::move(code), std::move(reply)};
    if (!co_await sender.send(std::move(message))) co_return NOT_COMPLETED_PAGE;
    auto outcome = co_await (verdict.wait() || sleep_for(timings.verdict_wait));
    if (outcome.index() == 0) {
        const auto& signed_in = std::get<0>(outcome);
        if (signed_in && *signed_in) co_return SIGNED_IN_PAGE;
    }
    co_return NOT_COMPLETED_PAGE;
}

asio::awaitable<void> accept_loop(tcp::acceptor& listener, CallbackSender sender,
                                  std::shared_ptr<const std::string> expected_state, CallbackTimings timings,
                                  asio::any_io_executor handlers) {
    runtime::PermitPool permits(kMaxCallbackHandlers);
    auto backoff = timings.backoff_first;
    for (;;) {
        // The connection belongs to its handler's strand from the start.
        auto strand = asio::make_strand(handlers);
        auto [error, connection] = co_await listener.async_accept(strand, kAsTuple);
        if ((co_await asio::this_coro::cancellation_state).cancelled() != asio::cancellation_type::none)
            co_return;
        if (error) {
            co_await sleep_for(backoff);
            backoff = std::min(backoff * 2, timings.backoff_max);
            continue;
        }
        backoff = timings.backoff_first;
        auto permit = permits.try_acquire();
        if (!permit) {
            asio::error_code ignored;
            connection.close(ignored);
            continue;
        }
        auto handler = handle_callback_connection(std::move(connection), std::move(*permit), expected_state,
                                                  sender, timings);
        runtime::spawn_detached(strand, std::move(handler));
    }
}

// The first message; nothing only if every sender were gone, which the wait's own sender prevents (and
// then the wait would simply run to its deadline).
asio::awaitable<std::optional<CallbackMessage>> next_message(CallbackReceiver& receiver,
                                                             std::chrono::steady_clock::time_point deadline) {
    auto message = co_await receiver.receive();
    if (!message) co_await sleep_until(deadline);
    co_return message;
}

asio::awaitable<void> cancelled(CancelReceiver& cancel) {
    co_await cancel.wait();
}

}  // namespace

std::string html_response(std::string_view status, std::string_view page) {
    std::string response = "HTTP/1.1 ";
    response += status;
    response += "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ";
    response += std::to_string(page.size());
    response += "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    response += page;
    return response;
}

asio::awaitable<void> write_html_response(tcp::socket& connection, std::string_view status,
                                          std::string_view page) {
    const std::string response = html_response(status, page);
    co_await asio::async_write(connection, asio::buffer(response), kAsTuple);
    asio::error_code ignored;
    connection.shutdown(tcp::socket::shutdown_send, ignored);
}

asio::awaitable<void> handle_callback_connection(tcp::socket connection, runtime::Permit permit,
                                                 std::shared_ptr<const std::string> expected_state,
                                                 CallbackSender sender, CallbackTimings timings) {
    const auto read_deadline = std::chrono::steady_clock::now() + timings.read_deadline;
    auto read = co_await (read_request_line(connection) || sleep_until(read_deadline));
    if (read.index() == 0 && std::get<0>(read)) {
        const CallbackOutcome outcome = judge_callback_request(*std::get<0>(read), *expected_state);
        switch (outcome.kind) {
            case CallbackOutcome::Kind::bad:
                co_await write_html_response(connection, kBadRequest, BAD_REQUEST_PAGE);
                break;
            case CallbackOutcome::Kind::error: {
                co_await write_html_response(connection, kOk, CANCELLED_PAGE);
                CallbackMessage denied = errors::denied();
                co_await sender.send(std::move(denied));
                break;
            }
            case CallbackOutcome::Kind::code: {
                const std::string_view page = co_await deliver_code(outcome.code, sender, timings);
                co_await write_html_response(connection, kOk, page);
                break;
            }
        }
        // Closing with unread request bytes would reset the connection, and the browser would show the
        // reset instead of the page: read what is left for a short, bounded time first.
        co_await (drain(connection, timings.drain_bytes) || sleep_for(timings.drain));
    }
    // In this order: the sender and the state, the connection, and last the handler's place.
    { CallbackSender released = std::move(sender); }
    expected_state.reset();
    asio::error_code ignored;
    connection.close(ignored);
    { runtime::Permit released = std::move(permit); }
}

asio::awaitable<CallbackWaitOutcome> wait_for_callback(
    tcp::acceptor listener, CallbackReceiver& receiver, CallbackSender sender,
    std::shared_ptr<const std::string> expected_state, CancelReceiver& cancel,
    std::chrono::steady_clock::time_point deadline, CallbackTimings timings, asio::any_io_executor handlers) {
    auto first =
        co_await (next_message(receiver, deadline) ||
                  accept_loop(listener, std::move(sender), expected_state, timings, std::move(handlers)) ||
                  cancelled(cancel) || sleep_until(deadline));
    asio::error_code ignored;
    listener.close(ignored);
    if (first.index() == 0 && std::get<0>(first))
        co_return CallbackWaitOutcome(std::move(*std::get<0>(first)));
    if (first.index() == 2) co_return CallbackWaitOutcome(CallbackWaitEnd::cancelled);
    co_return CallbackWaitOutcome(CallbackWaitEnd::timed_out);
}

}  // namespace velka::session
