#pragma once
// The HTTP client's watch on one of libcurl's sockets: its readiness wakes the client's driver on an asio
// execution context. Not thread-safe: its driver serialises every use.
//
// The watch never owns the number libcurl knows the socket by: only libcurl closes that (through the
// close callback, or, for a socket whose connection was still being made, by itself and without telling
// anyone). asio watches a duplicate that the watch owns instead, so that stopping a watch closes and
// deregisters only the engine's own descriptor, never a number that has since come back as another
// socket or file of the process. Whether the number still names the watched socket is told by the
// socket's identity (device and inode), which the duplicate keeps from being reused.

#include <asio/any_io_executor.hpp>
#include <asio/posix/stream_descriptor.hpp>

#include <curl/curl.h>
#include <sys/types.h>

#include <memory>
#include <optional>
#include <system_error>

namespace velka::net {

// Which open file a descriptor names.
struct SocketIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const SocketIdentity&) const = default;
};
std::optional<SocketIdentity> identity_of(curl_socket_t handle);

class CurlSocket {
  public:
    // Starts watching the socket libcurl knows as `handle`.
    static std::shared_ptr<CurlSocket> watch(const asio::any_io_executor& executor, curl_socket_t handle,
                                             std::error_code& error);
    ~CurlSocket() { release(); }
    CurlSocket(const CurlSocket&) = delete;
    CurlSocket& operator=(const CurlSocket&) = delete;

    // The number libcurl knows the socket by.
    curl_socket_t handle() const { return handle_; }
    // Whether that number still names the watched socket: false once libcurl closed it, whether or not
    // the number has been given out again.
    bool is_current() const;

    // Completes once the socket is readable (or writable), with operation_aborted after stop_waiting()
    // or release().
    template <class Handler>
    void async_wait(bool readable, Handler&& handler) {
        duplicate_.async_wait(
            readable ? asio::posix::descriptor_base::wait_read : asio::posix::descriptor_base::wait_write,
            std::forward<Handler>(handler));
    }

    // Ends the pending waits and wants nothing more for now; the watch stays ready for later waits.
    void stop_waiting();
    // Stops watching: ends the pending waits and closes the duplicate. The socket itself stays as it
    // is. Idempotent.
    void release();

    // The driver's bookkeeping: what libcurl waits for (CURL_POLL_*), and the waits now pending.
    int wanted = CURL_POLL_NONE;
    bool waiting_to_read = false;
    bool waiting_to_write = false;

  private:
    CurlSocket(curl_socket_t handle, SocketIdentity identity, asio::posix::stream_descriptor duplicate)
        : handle_(handle), identity_(identity), duplicate_(std::move(duplicate)) {}

    curl_socket_t handle_;
    SocketIdentity identity_;
    asio::posix::stream_descriptor duplicate_;
};

// A new stream socket for one of libcurl's connections (closed on exec, so that no child process
// inherits it), or CURL_SOCKET_BAD.
curl_socket_t open_connection_socket(int family, int protocol);
// Closes a socket that libcurl asked to be closed.
void close_connection_socket(curl_socket_t handle);

}  // namespace velka::net
