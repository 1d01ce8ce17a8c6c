/*
 * Serves scripted HTTP/1.1 replies, optionally over TLS, on a loopback port, with the io_context
 * run by one or more threads. The accept loop gives each connection its own strand and an
 * HttpConnection that reads request heads and bodies, records each request under the shared mutex,
 * and picks a reply: first by exact target, then from the handler, and otherwise a 404. `answer()`
 * then writes the reply as its flags say: chunked, trickled, stalled, hung up or reset. Counters
 * and recorded requests live in Impl behind one mutex, and a condition variable wakes the
 * `wait_for_*` calls each time they change.
 */
#include "support/test_http_server.hpp"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/ssl.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <type_traits>

namespace velka::test {

namespace {

using asio::ip::tcp;
using namespace asio::experimental::awaitable_operators;
using Clock = std::chrono::steady_clock;
using TlsStream = asio::ssl::stream<tcp::socket>;

// Makes an awaited operation return its error as the first tuple element instead of throwing, so
// the caller can tell EOF and an oversized head apart.
constexpr auto kNoThrow = asio::experimental::as_tuple(asio::use_awaitable);
// With this limit on the dynamic buffer, a head that grows beyond 64 KiB without a blank line ends
// the read with `not_found`, which `serve_one` answers with 400.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// Folds ASCII letters only. Texts of different lengths never match.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Strips spaces and tabs from both ends, as is done around a header value.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Any status not listed gets the generic phrase "Status". The code itself is still sent as
// scripted.
const char* reason_phrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// A request head that the server cannot read: answered with 400 and the connection closed.
struct MalformedRequest {};

// Splits the request line at its first and last space, so "GET /a b HTTP/1.1" gives the target "/a
// b". A line with fewer than two spaces is malformed. Header lines run up to the blank line: the
// name is the text before the first colon and must not be empty, and the value is trimmed.
// Duplicate headers are all kept, in order.
RecordedRequest parse_head(std::string_view head) {
    RecordedRequest request;
    const auto line_end = head.find("\r\n");
    const std::string_view request_line = head.substr(0, line_end);
    const auto first_space = request_line.find(' ');
    const auto last_space = request_line.rfind(' ');
    if (first_space == std::string_view::npos || last_space == first_space) throw MalformedRequest{};
    request.method = request_line.substr(0, first_space);
    request.target = request_line.substr(first_space + 1, last_space - first_space - 1);
    request.version = request_line.substr(last_space + 1);
    std::string_view rest = head.substr(line_end + 2);
    while (!rest.empty()) {
        const auto end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 2);
        if (line.empty()) break;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) throw MalformedRequest{};
        request.headers.emplace_back(std::string(line.substr(0, colon)),
                                     std::string(trim(line.substr(colon + 1))));
    }
    return request;
}

// An absent Content-Length means no body. The value must be all decimal digits and fit in size_t,
// so "12abc", "-1", "" and overflowing values are all malformed.
std::size_t announced_body_length(const RecordedRequest& request) {
    const auto value = request.header("content-length");
    if (!value) return 0;
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), length);
    if (error != std::errc{} || end != value->data() + value->size()) throw MalformedRequest{};
    return length;
}

// Only these errors count as the client leaving. Any other error still ends the connection but is
// not counted.
bool is_client_gone(const std::error_code& error) {
    return error == asio::error::eof || error == asio::error::connection_reset ||
           error == asio::error::broken_pipe || error == asio::ssl::error::stream_truncated;
}

// Gives lowercase hex without a prefix, as chunk sizes are written. For example, 255 gives "ff".
std::string to_hex(std::size_t value) {
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return std::string(digits.data(), end);
}

}  // namespace

// ---- RecordedRequest, Reply ----

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    // With duplicate headers, the first one wins.
    for (const auto& [key, value] : headers) {
        if (equals_ignoring_case(key, name)) return value;
    }
    return std::nullopt;
}

Reply Reply::text(int status, std::string body) {
    Reply reply;
    reply.status_ = status;
    reply.body_ = std::move(body);
    reply.headers_.emplace_back("Content-Type", "text/plain; charset=utf-8");
    return reply;
}

Reply Reply::json(int status, std::string body) {
    Reply reply;
    reply.status_ = status;
    reply.body_ = std::move(body);
    reply.headers_.emplace_back("Content-Type", "application/json");
    return reply;
}

// Sends no body, so `head_of` announces a Content-Length of 0.
Reply Reply::redirect(int status, std::string location) {
    Reply reply;
    reply.status_ = status;
    reply.headers_.emplace_back("Location", std::move(location));
    return reply;
}

// The server keeps reading the connection but never answers.
Reply Reply::stall() {
    Reply reply;
    reply.answers_ = false;
    return reply;
}

// Closes without writing a byte, once `after` has passed. Zero closes at once.
Reply Reply::hang_up(std::chrono::milliseconds after) {
    Reply reply;
    reply.hangs_up_ = true;
    reply.hang_up_after_ = after;
    return reply;
}

Reply& Reply::header(std::string name, std::string value) {
    headers_.emplace_back(std::move(name), std::move(value));
    return *this;
}
Reply& Reply::chunked(std::size_t chunk_size) {
    // `chunk_size_` also serves as the "chunked" flag in `answer()` and `head_of()`, so 0 would
    // silently mean unchunked. It is raised to 1 instead.
    chunk_size_ = chunk_size == 0 ? 1 : chunk_size;
    return *this;
}
Reply& Reply::trickle(std::size_t piece_size, std::chrono::milliseconds every) {
    // A zero `piece_size_` means "whole body in one piece" in `answer()`, so a requested size of 0
    // is raised to 1.
    piece_size_ = piece_size == 0 ? 1 : piece_size;
    piece_interval_ = every;
    return *this;
}
// A length that differs from the body breaks the framing. `answer()` then ends the connection
// after the reply.
Reply& Reply::announce_length(std::uint64_t length) {
    announced_length_ = length;
    return *this;
}
Reply& Reply::then_stall() {
    stall_after_ = true;
    return *this;
}
Reply& Reply::then_reset() {
    reset_after_ = true;
    return *this;
}
Reply& Reply::close_connection() {
    close_ = true;
    return *this;
}

// ---- the server ----

struct TestHttpServer::Impl {
    explicit Impl(Options opts) : options(std::move(opts)) {}

    Options options;

    // Mutable so that the const accessors can lock it and wait on it.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // Keyed by the exact request target, query included.
    std::map<std::string, Reply, std::less<>> replies;
    Handler handler;
    std::vector<RecordedRequest> recorded;
    // Counts every request, including those not kept when `record_requests` is off.
    std::size_t requests_seen = 0;
    std::size_t connection_count = 0;
    std::size_t client_close_count = 0;

    // Declared before the io_context: coroutine frames that the io_context destroys still use them.
    std::optional<asio::ssl::context> tls;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::uint16_t port = 0;
    std::vector<std::thread> threads;

    // Returns a copy of the scripted reply, so a target keeps answering the same way. The handler
    // is copied under the lock and called outside it, so a handler may call `reply()` or
    // `set_handler()` without deadlocking.
    Reply choose_reply(const RecordedRequest& request) {
        Handler fallback;
        {
            std::lock_guard lock(mutex);
            if (const auto it = replies.find(request.target); it != replies.end()) return it->second;
            fallback = handler;
        }
        if (fallback) return fallback(request);
        return Reply::text(404, "no reply scripted for " + request.target);
    }

    // Recorded before the reply is chosen or sent, so `wait_for_requests` may return before the
    // client has its answer.
    void record(const RecordedRequest& request) {
        std::lock_guard lock(mutex);
        ++requests_seen;
        if (options.record_requests) recorded.push_back(request);
        changed.notify_all();
    }

    void record_client_close() {
        std::lock_guard lock(mutex);
        ++client_close_count;
        changed.notify_all();
    }

    asio::awaitable<void> accept_loop();
};

namespace detail {

// One object per connection, over either a plain socket or a TLS stream. The shared_ptr captured
// by the co_spawn lambda keeps it alive until `run()` ends, and destroying it closes the stream.
template <class Stream>
class HttpConnection {
  public:
    HttpConnection(TestHttpServer::Impl& server, Stream stream, std::size_t id)
        : server_(server), stream_(std::move(stream)), id_(id) {}

    // The TLS handshake happens once, before the first request. Awaited operations throw
    // `system_error`: client-gone codes are counted, and any other error just ends the connection.
    asio::awaitable<void> run() {
        try {
            if constexpr (std::is_same_v<Stream, TlsStream>) {
                co_await stream_.async_handshake(asio::ssl::stream_base::server, asio::use_awaitable);
            }
            while (co_await serve_one()) {
            }
        } catch (const std::system_error& error) {
            if (is_client_gone(error.code())) server_.record_client_close();
        }
    }

  private:
    // Reads one request and answers it; true when the connection stays open for the next one.
    asio::awaitable<bool> serve_one() {
        // `head_size` includes the closing "\r\n\r\n". `input_` may already hold body bytes or the
        // next request beyond it.
        auto [error, head_size] = co_await asio::async_read_until(
            stream_, asio::dynamic_buffer(input_, kMaxHeadBytes), "\r\n\r\n", kNoThrow);
        if (error) {
            // EOF with nothing buffered is a clean close between requests. EOF partway through a
            // head is rethrown and counted in `run()`.
            if (error == asio::error::eof && input_.empty()) {
                server_.record_client_close();
                co_return false;
            }
            if (error == asio::error::not_found) co_return co_await refuse_malformed();
            throw std::system_error(error);
        }
        RecordedRequest request;
        std::size_t length = 0;
        try {
            request = parse_head(std::string_view(input_).substr(0, head_size));
            // Request bodies are read by Content-Length only; chunked uploads are not part of the script.
            if (request.header("transfer-encoding")) throw MalformedRequest{};
            length = announced_body_length(request);
        } catch (const MalformedRequest&) {
            // co_await is not allowed inside a catch handler, so an empty method marks the failure
            // and the 400 is sent after the handler.
            request.method.clear();
        }
        if (request.method.empty()) co_return co_await refuse_malformed();
        input_.erase(0, head_size);
        // `read_until` may already have pulled part of the body in, so only the rest is read.
        if (input_.size() < length) {
            co_await asio::async_read(stream_, asio::dynamic_buffer(input_),
                                      asio::transfer_exactly(length - input_.size()), asio::use_awaitable);
        }
        // Bytes past the body stay in `input_` as the start of a pipelined next request.
        request.body = input_.substr(0, length);
        input_.erase(0, length);
        request.connection = id_;
        server_.record(request);

        const Reply reply = server_.choose_reply(request);
        // A client that sends "Connection: close" gets its answer, and then the connection ends.
        const bool client_keeps_alive =
            !equals_ignoring_case(request.header("connection").value_or(""), "close");
        co_return co_await answer(reply) && client_keeps_alive;
    }

    asio::awaitable<bool> refuse_malformed() {
        co_await answer(Reply::text(400, "malformed request").close_connection());
        co_return false;
    }

    // Sends the reply as scripted; true when the connection may carry another request.
    asio::awaitable<bool> answer(const Reply& reply) {
        if (reply.hangs_up_) {
            if (reply.hang_up_after_.count() > 0) co_await watch_until(Clock::now() + reply.hang_up_after_);
            co_return false;  // the connection closes as run() ends
        }
        if (!reply.answers_) {
            co_await watch_until(std::nullopt);
            co_return false;
        }
        co_await write(head_of(reply));

        const std::string& body = reply.body_;
        // Without trickling, the whole body is one piece. The piece size is never zero, so the
        // loop always advances. For example, a 10-byte body with `trickle(4, 50ms)` and
        // `chunked(3)` is sent as pieces of 4, 4 and 2, each after a 50 ms wait, and the first
        // piece goes out as the chunks "3\r\nabc\r\n" and "1\r\nd\r\n".
        const std::size_t piece =
            reply.piece_size_ ? reply.piece_size_ : std::max<std::size_t>(body.size(), 1);
        for (std::size_t offset = 0; offset < body.size(); offset += piece) {
            if (reply.piece_interval_.count() > 0) co_await watch_until(Clock::now() + reply.piece_interval_);
            const std::string_view part = std::string_view(body).substr(offset, piece);
            if (reply.chunk_size_) {
                for (std::size_t at = 0; at < part.size(); at += reply.chunk_size_) {
                    const std::string_view chunk = part.substr(at, reply.chunk_size_);
                    co_await write(to_hex(chunk.size()) + "\r\n" + std::string(chunk) + "\r\n");
                }
            } else {
                co_await write(std::string(part));
            }
        }
        // The stall comes before the terminating chunk, so a chunked body is left unfinished.
        if (reply.stall_after_) {
            co_await watch_until(std::nullopt);
            co_return false;
        }
        if (reply.reset_after_) {
            // Closing with a zero linger time sends a reset in place of the orderly end.
            auto& socket = stream_.lowest_layer();
            socket.set_option(asio::socket_base::linger(true, 0));
            socket.close();
            co_return false;
        }
        // The zero-length chunk ends a chunked body. It is reached only when no stall or reset
        // came first.
        if (reply.chunk_size_) co_await write("0\r\n\r\n");
        // A chunked reply always keeps its framing. An unchunked one keeps it only if the
        // announced length matches the body; otherwise the client could not find where the next
        // response starts.
        const bool framing_kept =
            reply.chunk_size_ || !reply.announced_length_ || *reply.announced_length_ == body.size();
        co_return framing_kept && !reply.close_;
    }

    // Scripted headers go out in order, before the framing header. Nothing checks them for a clash
    // with the Content-Length or Transfer-Encoding added here.
    static std::string head_of(const Reply& reply) {
        std::string head =
            "HTTP/1.1 " + std::to_string(reply.status_) + " " + reason_phrase(reply.status_) + "\r\n";
        for (const auto& [name, value] : reply.headers_) head += name + ": " + value + "\r\n";
        if (reply.chunk_size_) {
            head += "Transfer-Encoding: chunked\r\n";
        } else {
            head +=
                "Content-Length: " + std::to_string(reply.announced_length_.value_or(reply.body_.size())) +
                "\r\n";
        }
        if (reply.close_) head += "Connection: close\r\n";
        return head + "\r\n";
    }

    // Takes the bytes by value, so the buffer lives in the coroutine frame for as long as the
    // write is in flight.
    asio::awaitable<void> write(std::string bytes) {
        co_await asio::async_write(stream_, asio::buffer(bytes), asio::use_awaitable);
    }

    // Waits until the time given (or for ever) while reading from the connection, so that a client that
    // goes away ends the wait at once (by the exception the top of run() counts). Bytes the client sends
    // meanwhile are kept as the start of its next request.
    asio::awaitable<void> watch_until(std::optional<Clock::time_point> until) {
        std::array<char, 4096> scratch{};
        for (;;) {
            std::error_code error;
            std::size_t read = 0;
            if (until) {
                asio::steady_timer timer(stream_.get_executor(), *until);
                // Whichever finishes first wins, and the other operation is cancelled. Index 0
                // means the deadline passed.
                auto outcome = co_await (timer.async_wait(kNoThrow) ||
                                         stream_.async_read_some(asio::buffer(scratch), kNoThrow));
                if (outcome.index() == 0) co_return;
                std::tie(error, read) = std::get<1>(outcome);
            } else {
                // After a read, the loop builds a new timer with the same deadline, so arriving
                // bytes never extend the wait.
                std::tie(error, read) = co_await stream_.async_read_some(asio::buffer(scratch), kNoThrow);
            }
            // An EOF or reset here throws out through `answer()` to `run()`, which counts the
            // client as gone.
            if (error) throw std::system_error(error);
            input_.append(scratch.data(), read);
        }
    }

    TestHttpServer::Impl& server_;
    Stream stream_;
    std::size_t id_;
    std::string input_;
};

}  // namespace detail

// Each connection is accepted onto a new strand and runs on it, so its handlers never run at the
// same time even with several threads. Closing the acceptor (`operation_aborted`) ends the loop,
// while other accept errors are skipped. Connection ids start at 1.
asio::awaitable<void> TestHttpServer::Impl::accept_loop() {
    for (;;) {
        auto strand = asio::make_strand(io);
        auto [error, socket] = co_await acceptor.async_accept(strand, kNoThrow);
        if (error) {
            if (error == asio::error::operation_aborted) co_return;
            continue;
        }
        std::size_t id = 0;
        {
            std::lock_guard lock(mutex);
            id = ++connection_count;
        }
        std::error_code ignored;
        // Turns off Nagle's algorithm, so small trickled or chunked writes leave at once instead
        // of being coalesced. A failure here is ignored.
        socket.set_option(tcp::no_delay(true), ignored);
        if (tls) {
            auto connection = std::make_shared<detail::HttpConnection<TlsStream>>(
                *this, TlsStream(std::move(socket), *tls), id);
            asio::co_spawn(
                strand, [connection]() { return connection->run(); }, asio::detached);
        } else {
            auto connection =
                std::make_shared<detail::HttpConnection<tcp::socket>>(*this, std::move(socket), id);
            asio::co_spawn(
                strand, [connection]() { return connection->run(); }, asio::detached);
        }
    }
}

TestHttpServer::TestHttpServer() : TestHttpServer(Options{}) {}

TestHttpServer::TestHttpServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {
    if (impl_->options.tls) {
        auto& context = impl_->tls.emplace(asio::ssl::context::tls_server);
        // Allows TLS 1.2 and later only. Loading the certificate or key throws if the files are
        // missing or bad.
        context.set_options(asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                            asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        context.use_certificate_chain_file(impl_->options.tls->chain_file);
        context.use_private_key_file(impl_->options.tls->key_file, asio::ssl::context::pem);
    }
    // Port 0 lets the kernel choose a free port, which is read back from the bound endpoint.
    const tcp::endpoint loopback(asio::ip::make_address_v4("127.0.0.1"), 0);
    impl_->acceptor.open(loopback.protocol());
    impl_->acceptor.set_option(tcp::acceptor::reuse_address(true));
    impl_->acceptor.bind(loopback);
    impl_->acceptor.listen(asio::socket_base::max_listen_connections);
    impl_->port = impl_->acceptor.local_endpoint().port();

    asio::co_spawn(impl_->io, impl_->accept_loop(), asio::detached);
    // At least one thread, even when `options.threads` is 0. The accept loop is spawned before any
    // thread runs the io_context.
    const unsigned count = std::max(1u, impl_->options.threads);
    for (unsigned i = 0; i < count; ++i) {
        impl_->threads.emplace_back([this] { impl_->io.run(); });
    }
}

// The threads must be joined before `impl_` is freed, because they use it. The remaining coroutine
// frames are destroyed later, together with the io_context.
TestHttpServer::~TestHttpServer() {
    impl_->io.stop();
    for (auto& thread : impl_->threads) thread.join();
}

std::uint16_t TestHttpServer::port() const {
    return impl_->port;
}

std::string TestHttpServer::origin() const {
    if (impl_->options.tls) return "https://" + impl_->options.tls->host + ":" + std::to_string(impl_->port);
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

std::string TestHttpServer::url(std::string_view path_and_query) const {
    return origin() + std::string(path_and_query);
}

std::string TestHttpServer::connect_to_entry() const {
    if (!impl_->options.tls) throw std::logic_error("connect_to_entry() is for TLS servers");
    const std::string port = std::to_string(impl_->port);
    return impl_->options.tls->host + ":" + port + ":127.0.0.1:" + port;
}

void TestHttpServer::reply(std::string target, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    // A later reply for the same target replaces the earlier one.
    impl_->replies.insert_or_assign(std::move(target), std::move(reply));
}

void TestHttpServer::set_handler(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

std::vector<RecordedRequest> TestHttpServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, and it stays empty unless `record_requests` is set.
    return impl_->recorded;
}

bool TestHttpServer::wait_for_requests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(impl_->mutex);
    // Counts from the server's start, not from this call. Returns false if `limit` passes first.
    return impl_->changed.wait_for(lock, limit, [&] { return impl_->requests_seen >= count; });
}

std::size_t TestHttpServer::connections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connection_count;
}

std::size_t TestHttpServer::client_closes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->client_close_count;
}

bool TestHttpServer::wait_for_client_closes(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(impl_->mutex);
    // Counts EOFs and resets both between requests and while a reply waits; returns false if
    // `limit` passes first.
    return impl_->changed.wait_for(lock, limit, [&] { return impl_->client_close_count >= count; });
}

}  // namespace velka::test
