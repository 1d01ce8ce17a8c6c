#pragma once
// A scriptable HTTP/1.1 server on loopback for tests: it listens on 127.0.0.1 at a free port, serves on
// its own thread(s), answers each request with a scripted Reply, and records every request it read.
//
//   velka::test::TestHttpServer server;                          // http://127.0.0.1:<free port>
//   server.reply("/v1/me", Reply::json(200, R"({"id":1})"));     // by exact request target
//   server.reply("/moved", Reply::redirect(302, "/elsewhere"));
//   server.reply("/slow", Reply::text(200, std::string(50, 'x')).trickle(1, 20ms));
//   server.reply("/huge", Reply::text(200).announce_length(1ull << 40).then_stall());
//   server.reply("/never", Reply::stall());
//   server.reply("/gone", Reply::hang_up());                    // closes without a byte of reply
//   server.reply("/late", Reply::hang_up(2s));                  // ... two seconds after reading the request
//   server.reply("/cut", Reply::text(200, "part").announce_length(100).then_reset());
//   server.set_handler([](const RecordedRequest& r) { return Reply::text(200, r.body); });  // the rest
//   ... send requests to server.url("/v1/me") ...
//   ASSERT_TRUE(server.wait_for_requests(1));
//   EXPECT_EQ(server.requests()[0].header("user-agent"), "...");
//   ASSERT_TRUE(server.wait_for_client_closes(1));               // the client dropped a connection
//
// Replies:
//   - framing: Content-Length by default; chunked(n) sends the body as chunks of n bytes;
//     announce_length(n) announces n whatever the body holds (a shorter body then ends the connection,
//     unless then_stall() holds it open);
//   - timing: trickle(n, every) waits `every` before each piece of n bytes; stall() never answers;
//     then_stall() sends what the reply has and then holds the connection open; then_reset() sends what
//     the reply has and then resets the connection (a TCP RST, no orderly close);
//   - connections are kept alive unless the request or the reply (close_connection()) says otherwise.
//   While a reply waits (trickle, stalls), the server watches the connection, so a client that goes away
//   is seen at once and counted by client_closes().
//
// TLS: pass a certificate from TestCertificateAuthority in Options; url() then names the certificate's
// host, which the client must map to 127.0.0.1 itself (connect_to_entry() gives libcurl's CONNECT_TO
// form), so no name is ever resolved.
//
// Every wait_for_* gives up after `limit` (a guard against hangs, not a timing) and returns false.

#include "support/test_certificates.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velka::test {

namespace detail {
template <class Stream>
class HttpConnection;
}

inline constexpr std::chrono::milliseconds kWaitLimit{10'000};

struct RecordedRequest {
    std::string method;
    std::string target;   // as sent: origin form ("/a?b"), or absolute form when sent to a proxy
    std::string version;  // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // in order, names as sent
    std::string body;
    std::size_t connection = 0;  // 1 for the first accepted connection, 2 for the next...

    // The first value of a header, names compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

class Reply {
  public:
    static Reply text(int status, std::string body = {});  // Content-Type: text/plain
    static Reply json(int status, std::string body);       // Content-Type: application/json
    static Reply redirect(int status, std::string location);
    static Reply stall();  // reads the request and never answers
    // Reads the request and, `after` later, closes its connection without a byte of reply.
    static Reply hang_up(std::chrono::milliseconds after = {});

    Reply& header(std::string name, std::string value);
    Reply& chunked(std::size_t chunk_size);
    Reply& trickle(std::size_t piece_size, std::chrono::milliseconds every);
    Reply& announce_length(std::uint64_t length);
    Reply& then_stall();
    Reply& then_reset();
    Reply& close_connection();

  private:
    friend class TestHttpServer;
    template <class Stream>
    friend class detail::HttpConnection;
    Reply() = default;

    int status_ = 200;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string body_;
    bool answers_ = true;
    bool hangs_up_ = false;
    std::chrono::milliseconds hang_up_after_{0};
    std::size_t chunk_size_ = 0;  // 0: Content-Length framing
    std::size_t piece_size_ = 0;  // 0: the body in one write
    std::chrono::milliseconds piece_interval_{0};
    std::optional<std::uint64_t> announced_length_;
    bool stall_after_ = false;
    bool reset_after_ = false;
    bool close_ = false;
};

class TestHttpServer {
  public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    struct Options {
        std::optional<ServerCertificate> tls;  // serve HTTPS with this certificate
        unsigned threads = 1;
        bool record_requests = true;  // benchmarks switch it off
    };

    TestHttpServer();
    explicit TestHttpServer(Options options);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::uint16_t port() const;
    // "http://127.0.0.1:<port>", or "https://<certificate host>:<port>" with TLS.
    std::string origin() const;
    std::string url(std::string_view path_and_query) const;
    // "<certificate host>:<port>:127.0.0.1:<port>" for libcurl's CONNECT_TO (TLS servers only).
    std::string connect_to_entry() const;

    // The reply for one exact request target; a later call for the same target replaces it.
    void reply(std::string target, Reply reply);
    // The reply for every target without its own; without a handler such requests get 404.
    void set_handler(Handler handler);

    std::vector<RecordedRequest> requests() const;
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds limit = kWaitLimit) const;

    std::size_t connections() const;
    // Connections that the client closed or reset (seen as end of stream or an error on the socket).
    std::size_t client_closes() const;
    bool wait_for_client_closes(std::size_t count, std::chrono::milliseconds limit = kWaitLimit) const;

  private:
    template <class Stream>
    friend class detail::HttpConnection;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velka::test
