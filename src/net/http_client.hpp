#pragma once
// The HTTP client that all of the launcher's own platform requests go through.
//
//   auto sent = co_await http_client().send({.method = "POST", .url = url, .body = HttpBody::json(text)});
//   if (!sent) co_return fail(map_transport_error(std::move(sent).error()));
//   HttpResponse& reply = *sent;                       // status and headers are here
//   auto body = co_await reply.read_body(64 * 1024);   // or drop `reply` to stop after the head
//
// Requests are driven (libcurl's multi interface) by the event loop of the awaiting task: one engine and
// connection pool per execution context, started by its first request. send() and read_body() resume
// the awaiting task on its own executor. Any number of tasks may use one client at once. Cancelling the
// awaiting task (its asio cancellation slot, as asio's awaitable operators and parallel groups do) ends the
// request at once and closes its connection; the await then throws asio's operation_aborted, which is never
// reported as a failure of the network. As everywhere in asio, the cancellation must not be emitted on one
// thread while the awaiting task runs on another: race requests (awaitable operators, parallel groups) only
// from a task on a strand.
//
// Every request: HTTP/1.1, TLS 1.2 or later with verified certificates, no redirects followed (a 3xx is
// an ordinary reply), no Accept-Encoding (bodies arrive as sent), "Accept: */*" and the user agent unless
// the request names its own, pooled connections (idle ones dropped after 90 s, TCP keep-alive after
// 15 s idle), the proxy and certificate-store variables of the environment, and a total time-out from
// the start of connecting to the end of the body, however often the request goes out (the caller's own
// deadline likewise). A request goes out once: one of an idempotent method
// (GET, HEAD, PUT, DELETE) may go out a second time only when the pooled connection it went out on
// closed before any byte of a reply came in (a status line cut short counts as a reply); any other method
// never takes a pooled connection. A connection that closes before the reply's head is whole fails the
// request as a sending_request failure.

#include "core/result.hpp"
#include "net/http_environment.hpp"
#include "net/http_request.hpp"
#include "net/http_response.hpp"
#include "net/transport_error.hpp"

#include <asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace velka::net {

class HttpEngines;

inline constexpr std::chrono::milliseconds kHttpTotalTimeout{20'000};
inline constexpr std::chrono::seconds kHttpIdleConnectionLifetime{90};
inline constexpr std::chrono::seconds kHttpKeepAliveIdle{15};

struct HttpClientSettings {
    std::string user_agent;
    std::chrono::milliseconds total_timeout = kHttpTotalTimeout;
    std::chrono::seconds idle_connection_lifetime = kHttpIdleConnectionLifetime;
    std::chrono::seconds keepalive_idle = kHttpKeepAliveIdle;
    // Read once, when the client is built.
    EnvironmentLookup environment = process_environment();
    // libcurl CONNECT_TO entries ("HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT"). Tests use them to reach a
    // named TLS host on loopback without any name resolution; the shared client has none.
    std::vector<std::string> connect_to;
    // Bounds for long downloads, off while zero (the shared client sets none): connecting may take at most
    // connect_timeout, and a transfer slower than low_speed_bytes_per_second for a whole low_speed_period
    // ends as a time-out.
    std::chrono::milliseconds connect_timeout{0};
    std::size_t low_speed_bytes_per_second = 0;
    std::chrono::seconds low_speed_period{0};

    // The shared client's settings: "KELU Velka Launcher/<version> (<os>)", 20 s, 90 s, 15 s, the
    // process environment.
    static HttpClientSettings production();
};

class HttpClient {
  public:
    // The error text says what could not be set up.
    static Result<std::unique_ptr<HttpClient>, std::string> create(HttpClientSettings settings);
    // Stops the client's engines; requests still running fail.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends the request and completes with the reply's head, or with the failure. A request that fails
    // check_request is refused before anything is sent.
    asio::awaitable<Result<HttpResponse, TransportError>> send(HttpRequest request);

  private:
    explicit HttpClient(std::unique_ptr<HttpEngines> engines);
    std::unique_ptr<HttpEngines> engines_;
};

// The shared client, built with production() on the first call (concurrent first callers wait for the
// one construction) and never destroyed. If it cannot be built, the process stops with the fatal error
// "http client".
HttpClient& http_client();

}  // namespace velka::net
