#pragma once
// A UDP server on a loopback address for probe tests. For every datagram it receives, a script says
// which datagrams to send back to the sender. It runs on a thread of its own.

#include "games/probe_sample.hpp"

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace velka::testing {

using Datagram = std::vector<std::uint8_t>;

class ScriptedUdpServer {
  public:
    // Called on the server's thread; may block it.
    using Script = std::function<std::vector<Datagram>(const Datagram& received)>;

    explicit ScriptedUdpServer(Script script, asio::ip::address bind_to = asio::ip::address_v4::loopback())
        : script_(std::move(script)), socket_(io_, {bind_to, 0}) {
        receive();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~ScriptedUdpServer() {
        io_.stop();
        thread_.join();
    }
    ScriptedUdpServer(const ScriptedUdpServer&) = delete;
    ScriptedUdpServer& operator=(const ScriptedUdpServer&) = delete;

    games::SocketAddress address() const {
        const auto endpoint = socket_.local_endpoint();
        return {endpoint.address(), endpoint.port()};
    }

    std::vector<Datagram> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

  private:
    void receive() {
        socket_.async_receive_from(
            asio::buffer(buffer_), sender_, [this](std::error_code error, std::size_t n) {
                if (error) return;
                const Datagram datagram(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(n));
                {
                    std::lock_guard lock(mutex_);
                    received_.push_back(datagram);
                }
                for (const Datagram& reply : script_(datagram)) {
                    std::error_code ignored;
                    socket_.send_to(asio::buffer(reply), sender_, 0, ignored);
                }
                receive();
            });
    }

    Script script_;
    asio::io_context io_;
    asio::ip::udp::socket socket_;
    asio::ip::udp::endpoint sender_;
    std::array<std::uint8_t, 2048> buffer_{};
    mutable std::mutex mutex_;
    std::vector<Datagram> received_;
    std::thread thread_;
};

}  // namespace velka::testing
