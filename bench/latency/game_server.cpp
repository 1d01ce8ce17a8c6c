/*
 * Serves both ports from one asio io_context run on this thread. A Responder keeps one receive
 * pending on the UDP socket and sends the fixed reply to each datagram that begins with the
 * A2S_INFO query. An Acceptor keeps one accept pending and drops each accepted socket at once.
 * Both hold references to sockets owned by serve_game_server and re-arm their operation from its
 * own completion handler, so the loop never runs out of work.
 */
#include "game_server.hpp"

#include "games/a2s_probe.hpp"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <vector>

namespace velka::bench {

namespace {

const std::vector<std::uint8_t> kInfoReply = {0xFF, 0xFF, 0xFF, 0xFF, 0x49, 0x11,
                                              'b',  'e',  'n',  'c',  'h',  0x00};

// Only the query's prefix is compared, so trailing bytes are accepted; shorter datagrams are
// rejected before std::equal could read past them.
bool is_query(const std::uint8_t* data, std::size_t size) {
    return size >= games::kA2sInfoQuery.size() &&
           std::equal(games::kA2sInfoQuery.begin(), games::kA2sInfoQuery.end(), data);
}

class Responder {
  public:
    explicit Responder(asio::ip::udp::socket& socket) : socket_(socket) { receive(); }

  private:
    void receive() {
        socket_.async_receive_from(asio::buffer(buffer_), sender_,
                                   [this](std::error_code error, std::size_t n) {
                                       if (!error && is_query(buffer_.data(), n)) {
                                           std::error_code ignored;
                                           // The reply is sent synchronously before receive()
                                           // re-arms, because the next receive overwrites sender_;
                                           // a send error is ignored.
                                           socket_.send_to(asio::buffer(kInfoReply), sender_, 0, ignored);
                                       }
                                       receive();
                                   });
    }

    asio::ip::udp::socket& socket_;
    asio::ip::udp::endpoint sender_;
    std::array<std::uint8_t, 2048> buffer_{};
};

// Takes completed connections off the queue and closes them, so the backlog never fills.
class Acceptor {
  public:
    explicit Acceptor(asio::ip::tcp::acceptor& acceptor) : acceptor_(acceptor) { accept(); }

  private:
    void accept() {
        // The accepted socket is a by-value handler parameter, so it is destroyed as the handler
        // returns; errors are ignored and the accept is re-armed.
        acceptor_.async_accept([this](std::error_code, asio::ip::tcp::socket) { accept(); });
    }

    asio::ip::tcp::acceptor& acceptor_;
};

}  // namespace

int serve_game_server(const std::string& address, std::uint16_t port) {
    try {
        asio::io_context io;
        const auto ip = asio::ip::make_address(address);
        asio::ip::udp::socket udp(io, {ip, port});
        asio::ip::tcp::acceptor tcp(io, {ip, port});
        Responder responder(udp);
        Acceptor acceptor(tcp);
        std::cout << "ready" << std::endl;
        // Both handlers always re-arm, so run returns only if an exception escapes; failures to
        // bind throw earlier and end in the catch below.
        io.run();
    } catch (const std::exception& error) {
        std::cerr << "game server: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace velka::bench
