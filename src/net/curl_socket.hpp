#pragma once
// One socket that libcurl uses, registered with an asio execution context so that its readiness wakes
// the HTTP client's driver there. Not thread-safe: its driver serialises every use.
//
// Sockets of connections are opened here on libcurl's behalf (its open and close callbacks), so that
// asio owns them and takes them out of its reactor before they close. libcurl also opens a few of its
// own (the wake-up of its resolver thread); those are watched through a duplicate, so that libcurl may
// close its number whenever it likes without leaving a stale registration behind.

#include <asio/any_io_executor.hpp>
#include <asio/generic/stream_protocol.hpp>
#include <asio/posix/stream_descriptor.hpp>

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <system_error>

namespace velka::net {

class CurlSocket {
  public:
    // A new stream socket of the address family and protocol that libcurl asks for.
    static std::shared_ptr<CurlSocket> open(const asio::any_io_executor& executor, int family, int protocol,
                                            std::error_code& error);
    // One of libcurl's own sockets, watched through a duplicate.
    static std::shared_ptr<CurlSocket> adopt(const asio::any_io_executor& executor, curl_socket_t socket,
                                             std::error_code& error);

    // The number libcurl knows the socket by.
    curl_socket_t handle() const { return handle_; }
    bool owned() const { return connection_.has_value(); }

    // Completes once the socket is readable (or writable), with operation_aborted after close().
    template <class Handler>
    void async_wait(bool readable, Handler&& handler) {
        if (connection_) {
            connection_->async_wait(readable ? asio::socket_base::wait_read : asio::socket_base::wait_write,
                                    std::forward<Handler>(handler));
        } else {
            duplicate_->async_wait(
                readable ? asio::posix::descriptor_base::wait_read : asio::posix::descriptor_base::wait_write,
                std::forward<Handler>(handler));
        }
    }

    // Stops watching and closes what this object owns (the connection, or the duplicate). Idempotent.
    void close();

    // The driver's bookkeeping: what libcurl waits for (CURL_POLL_*), and the waits now pending.
    int wanted = CURL_POLL_NONE;
    bool waiting_to_read = false;
    bool waiting_to_write = false;

  private:
    explicit CurlSocket(curl_socket_t handle) : handle_(handle) {}

    curl_socket_t handle_;
    std::optional<asio::generic::stream_protocol::socket> connection_;
    std::optional<asio::posix::stream_descriptor> duplicate_;
};

}  // namespace velka::net
