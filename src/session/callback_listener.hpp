#pragma once
// The small HTTP endpoint behind the redirect URI "http://127.0.0.1:<port>/callback" and the wait around
// it. It is not a web server: each connection gets its request line read, judged, answered once with one
// of the four reply pages, and closed.

#include "core/command_error.hpp"
#include "runtime/bounded_channel.hpp"
#include "runtime/one_shot.hpp"
#include "runtime/permit_pool.hpp"
#include "session/sign_in_flow.hpp"

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace velka::session {

inline constexpr std::size_t kCallbackChannelCapacity = 4;
inline constexpr std::size_t kMaxCallbackHandlers = 16;

struct CallbackTimings {
    std::chrono::milliseconds read_deadline{5'000};  // for the request line, from the connection's start
    std::chrono::milliseconds verdict_wait{30'000};  // from handing the code over
    std::chrono::milliseconds drain{1'000};          // reading what the browser sent past the line
    std::size_t drain_bytes = 16 * 1024;
    std::chrono::milliseconds backoff_first{50};   // after a failed accept, doubling...
    std::chrono::milliseconds backoff_max{2'000};  // ...up to this
};

// A code from the browser, with the channel on which the flow says whether the sign-in completed.
struct CallbackCode {
    std::string code;
    runtime::OneShotSender<bool> reply;
};

// What a handler hands to the waiting flow: a code, or ("denied", ...) when the user refused access.
using CallbackMessage = std::variant<CallbackCode, CommandError>;
using CallbackSender = runtime::BoundedSender<CallbackMessage>;
using CallbackReceiver = runtime::BoundedReceiver<CallbackMessage>;

enum class CallbackWaitEnd { cancelled, timed_out };
using CallbackWaitOutcome = std::variant<CallbackMessage, CallbackWaitEnd>;

// Accepts connections on `listener` until the first message arrives, the cancel receiver fires or
// `deadline` passes. The listener is closed when the wait returns; handlers already running go on by
// themselves. Later messages stay in the channel until its receiver is dropped.
//
// The wait races its branches and cancels the losers from whichever branch finished, so it must run on
// a strand. Each connection's handler runs on a strand of its own over `handlers`.
asio::awaitable<CallbackWaitOutcome> wait_for_callback(
    asio::ip::tcp::acceptor listener, CallbackReceiver& receiver, CallbackSender sender,
    std::shared_ptr<const std::string> expected_state, CancelReceiver& cancel,
    std::chrono::steady_clock::time_point deadline, CallbackTimings timings, asio::any_io_executor handlers);

// Serves one connection (a task of its own on a strand; nobody waits for it). `permit` is given back at
// its end.
asio::awaitable<void> handle_callback_connection(asio::ip::tcp::socket connection, runtime::Permit permit,
                                                 std::shared_ptr<const std::string> expected_state,
                                                 CallbackSender sender, CallbackTimings timings);

// Writes one complete response ("200 OK" or "400 Bad Request" and a page) and shuts the sending
// direction down; every error is ignored.
asio::awaitable<void> write_html_response(asio::ip::tcp::socket& connection, std::string_view status,
                                          std::string_view page);

// The exact bytes write_html_response sends.
std::string html_response(std::string_view status, std::string_view page);

}  // namespace velka::session
