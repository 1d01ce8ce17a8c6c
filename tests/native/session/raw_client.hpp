#pragma once
// A plain blocking TCP client on loopback, for talking to the callback listener byte by byte. Every
// read gives up after a guard time, so a listener that never answers fails the test instead of hanging it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velka::session::testing {

class RawClient {
  public:
    struct Received {
        std::string bytes;
        bool closed = false;  // the peer ended the stream (after `bytes`)
        bool reset = false;   // the connection was reset
        bool timed_out = false;
    };

    // Connects to 127.0.0.1:port; connected() is false when the connection was refused.
    explicit RawClient(std::uint16_t port, int guard_seconds = 10) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) throw std::runtime_error("socket");
        timeval guard{guard_seconds, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }

    void send(std::string_view bytes) {
        while (!bytes.empty()) {
            const auto sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    // Whether the peer reset the connection: the socket is closed outright instead of waiting for our
    // own close after the peer's end of stream.
    bool was_reset() const {
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return false;
        return info.tcpi_state == TCP_CLOSE;
    }

    // Until something can be read (or the guard time passed).
    void wait_readable(int guard_ms = 10'000) {
        pollfd entry{fd_, POLLIN, 0};
        ::poll(&entry, 1, guard_ms);
    }

    // Ends both directions: a read blocked on another thread returns at once.
    void shutdown_both() { ::shutdown(fd_, SHUT_RDWR); }

    // Ends the sending direction: the peer reads the end of the stream.
    void shutdown_send() { ::shutdown(fd_, SHUT_WR); }

    // Everything until the end of the stream, a reset or the guard time.
    Received read_all() {
        Received received;
        char piece[4096];
        for (;;) {
            const auto count = ::recv(fd_, piece, sizeof piece, 0);
            if (count > 0) {
                received.bytes.append(piece, static_cast<std::size_t>(count));
            } else if (count == 0) {
                received.closed = true;
                return received;
            } else {
                if (errno == EINTR) continue;
                received.reset = errno == ECONNRESET;
                received.timed_out = errno == EAGAIN || errno == EWOULDBLOCK;
                return received;
            }
        }
    }

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace velka::session::testing
