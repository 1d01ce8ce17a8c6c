#pragma once
// A listening socket on 127.0.0.1 that never accepts, its accept queue full: Linux drops each further
// SYN, so a connect to it stays half-open until the client gives up, as with a host whose SYNs are
// dropped or a server whose listen queue is full.

#include "loopback_connections.hpp"

#include "support/test_http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velka::net::testing {

class FullListener {
  public:
    FullListener() {
        listener_ = listen_on_loopback(0, address_, "full listener");
        // Connections join the accept queue until it holds more than its backlog; then it is full.
        while (!full()) {
            fill_one();
            wait_for_queued(fillers_.size());
        }
    }

    ~FullListener() {
        for (const int filler : fillers_) ::close(filler);
        ::close(listener_);
    }

    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(ntohs(address_.sin_port)) + path;
    }

    // Connects to the listener that are still being made (SYN_SENT), in any process of this network
    // namespace: only the client under test connects to it after the fillers.
    std::size_t half_open_connects() const {
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);  // the column names
        char wanted[16];
        std::snprintf(wanted, sizeof wanted, ":%04X", ntohs(address_.sin_port));
        std::size_t count = 0;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            if (remote.size() > 5 && remote.substr(remote.size() - 5) == wanted && state == "02") ++count;
        }
        return count;
    }

  private:
    // For a listening socket the kernel reports the accept queue's length and its limit.
    tcp_info queue() const {
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(listener_, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
            throw std::runtime_error("full listener: no queue figures");
        }
        return info;
    }
    bool full() const {
        const auto info = queue();
        return info.tcpi_unacked > info.tcpi_sacked;
    }

    void fill_one() {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (filler < 0) throw std::runtime_error("full listener: no socket");
        fillers_.push_back(filler);
        if (::connect(filler, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0 &&
            errno != EINPROGRESS) {
            throw std::runtime_error("full listener: connect failed");
        }
        pollfd ready{filler, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        if (::poll(&ready, 1, static_cast<int>(test::kWaitLimit.count())) != 1 ||
            ::getsockopt(filler, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            throw std::runtime_error("full listener: a filler did not connect");
        }
    }

    // The server's side of a connection joins the queue when the client's last handshake segment
    // arrives, which may be a moment after the client saw its connect complete.
    void wait_for_queued(std::size_t count) const {
        const auto give_up = std::chrono::steady_clock::now() + test::kWaitLimit;
        while (queue().tcpi_unacked < count) {
            if (std::chrono::steady_clock::now() > give_up)
                throw std::runtime_error("full listener: not queued");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    int listener_ = -1;
    sockaddr_in address_{};
    std::vector<int> fillers_;
};

}  // namespace velka::net::testing
