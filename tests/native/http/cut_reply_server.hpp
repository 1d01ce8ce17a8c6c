#pragma once
// A bare HTTP/1.1 server on 127.0.0.1 for replies no well-behaved server sends: it answers the first
// request on each connection in full and keeps the connection alive, and answers any later request on
// it with a set run of bytes (a status line cut short, say) and then closes the connection.

#include "loopback_connections.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velka::net::testing {

class CutReplyServer {
  public:
    struct Arrival {
        std::string method;
        std::string target;
        std::size_t connection = 0;  // from 1, in the order accepted
    };

    explicit CutReplyServer(std::string cut) : cut_(std::move(cut)) {}

    CutReplyServer(const CutReplyServer&) = delete;
    CutReplyServer& operator=(const CutReplyServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(connections_.port()) + path;
    }

    std::vector<Arrival> arrivals() const {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

  private:
    // Reads requests (head, and a body of Content-Length bytes) until the connection ends.
    void serve(int connection, std::size_t number) {
        std::string buffer;
        for (int served = 0;; ++served) {
            std::size_t end;
            while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
                if (!receive(connection, buffer)) return;
            }
            const std::string head = buffer.substr(0, end);
            std::size_t body = 0;
            if (const auto at = head.find("Content-Length: "); at != std::string::npos) {
                body = std::stoul(head.substr(at + 16));
            }
            while (buffer.size() < end + 4 + body) {
                if (!receive(connection, buffer)) return;
            }
            buffer.erase(0, end + 4 + body);
            const auto method_end = head.find(' ');
            const auto target_end = head.find(' ', method_end + 1);
            const std::string method = head.substr(0, method_end);
            {
                std::lock_guard lock(mutex_);
                arrivals_.push_back(
                    {method, head.substr(method_end + 1, target_end - method_end - 1), number});
            }
            if (served > 0) {
                send_all(connection, cut_);
                ::shutdown(connection, SHUT_RDWR);
                return;
            }
            send_all(connection, method == "HEAD" ? "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n"
                                                  : "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nwarm");
        }
    }

    static bool receive(int connection, std::string& buffer) {
        char incoming[4096];
        const auto got = ::recv(connection, incoming, sizeof incoming, 0);
        if (got <= 0) return false;
        buffer.append(incoming, static_cast<std::size_t>(got));
        return true;
    }

    static void send_all(int connection, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const auto done = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (done <= 0) return;
            sent += static_cast<std::size_t>(done);
        }
    }

    const std::string cut_;
    mutable std::mutex mutex_;
    std::vector<Arrival> arrivals_;  // guarded by mutex_
    // last: its threads use the members above, so they end before those go
    LoopbackConnections connections_{
        "cut reply server", [this](int connection, std::size_t number) { serve(connection, number); }};
};

}  // namespace velka::net::testing
