#pragma once
// A bare HTTP/1.1 server on 127.0.0.1 for replies no well-behaved server sends: it answers the first
// request on each connection in full and keeps the connection alive, and answers any later request on
// it with a set run of bytes (a status line cut short, say) and then closes the connection.

#include <arpa/inet.h>
#include <netinet/in.h>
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

    explicit CutReplyServer(std::string cut) : cut_(std::move(cut)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cut reply server: no listener");
        }
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { accept_all(); });
    }

    ~CutReplyServer() {
        ::shutdown(listener_, SHUT_RDWR);  // ends the blocked accept
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (const int connection : open_) ::shutdown(connection, SHUT_RDWR);
        }
        for (auto& server : servers_) server.join();
        for (const int connection : open_) ::close(connection);
        ::close(listener_);
    }

    CutReplyServer(const CutReplyServer&) = delete;
    CutReplyServer& operator=(const CutReplyServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<Arrival> arrivals() const {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

  private:
    void accept_all() {
        for (std::size_t number = 1;; ++number) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) return;
            std::lock_guard lock(mutex_);
            open_.push_back(connection);
            servers_.emplace_back([this, connection, number] { serve(connection, number); });
        }
    }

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
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<int> open_;             // guarded by mutex_
    std::vector<std::thread> servers_;  // guarded by mutex_
    std::vector<Arrival> arrivals_;     // guarded by mutex_
};

}  // namespace velka::net::testing
