#pragma once
// The plumbing of the bare test servers on 127.0.0.1: a listening socket on a free port, and a thread per
// accepted connection that runs the server's own handler, all ended and joined by stop().

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velka::net::testing {

// A listening socket on 127.0.0.1 with the given backlog; `address` comes back with the port chosen.
inline int listen_on_loopback(int backlog, sockaddr_in& address, const char* who) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, backlog) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0) ::close(listener);
        throw std::runtime_error(std::string(who) + ": no listener");
    }
    return listener;
}

class LoopbackConnections {
  public:
    // serve(connection, number): one connection, numbered from 1 in the order accepted; it returns when
    // the connection is done or has been shut down by stop().
    LoopbackConnections(const char* who, std::function<void(int, std::size_t)> serve)
        : serve_(std::move(serve)) {
        sockaddr_in address{};
        listener_ = listen_on_loopback(16, address, who);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept_all(); });
    }

    ~LoopbackConnections() { stop(); }

    LoopbackConnections(const LoopbackConnections&) = delete;
    LoopbackConnections& operator=(const LoopbackConnections&) = delete;

    std::uint16_t port() const { return port_; }

    // Ends every connection and joins every thread; a server whose handlers use its own state calls this
    // before tearing that state down.
    void stop() {
        if (listener_ < 0) return;
        ::shutdown(listener_, SHUT_RDWR);  // ends the blocked accept
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (const int connection : open_) ::shutdown(connection, SHUT_RDWR);
        }
        for (auto& server : servers_) server.join();
        for (const int connection : open_) ::close(connection);
        ::close(listener_);
        listener_ = -1;
    }

  private:
    void accept_all() {
        for (std::size_t number = 1;; ++number) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) return;
            std::lock_guard lock(mutex_);
            open_.push_back(connection);
            servers_.emplace_back([this, connection, number] { serve_(connection, number); });
        }
    }

    std::function<void(int, std::size_t)> serve_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> open_;             // guarded by mutex_
    std::vector<std::thread> servers_;  // guarded by mutex_
};

}  // namespace velka::net::testing
