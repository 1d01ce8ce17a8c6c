#pragma once
// An HTTPS/1.1 server on 127.0.0.1, on OpenSSL directly, for the ways a TLS server ends a kept-alive
// connection: it answers the first request on each connection in full and keeps the connection alive;
// when the next request on it has arrived, it ends the connection as the test chose (a close_notify
// alert alone, a TLS 1.3 session ticket first, or a status line cut short before the close). Requests
// carry no body.

#include "support/test_certificates.hpp"

#include "loopback_connections.hpp"

#include <openssl/ssl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velka::net::testing {

class TlsGoodbyeServer {
  public:
    enum class Goodbye {
        close_notify,              // the alert, then the end of the stream
        ticket_then_close_notify,  // a TLS 1.3 session ticket, then the same
        cut_then_close_notify,     // "HTTP/1.1 20" as application data, then the same
        cut_then_end_of_stream,    // "HTTP/1.1 20", then the end of the stream without the alert
    };
    struct Arrival {
        std::string method;
        std::string target;
        std::size_t connection = 0;  // from 1, in the order accepted
    };

    // max_version: TLS1_2_VERSION or TLS1_3_VERSION.
    TlsGoodbyeServer(const test::ServerCertificate& certificate, Goodbye goodbye, int max_version)
        : host_(certificate.host), goodbye_(goodbye) {
        context_ = SSL_CTX_new(TLS_server_method());
        if (context_ == nullptr || SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION) != 1 ||
            SSL_CTX_set_max_proto_version(context_, max_version) != 1 ||
            SSL_CTX_use_certificate_chain_file(context_, certificate.chain_file.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(context_, certificate.key_file.c_str(), SSL_FILETYPE_PEM) != 1) {
            SSL_CTX_free(context_);
            throw std::runtime_error("TLS goodbye server: no TLS context");
        }
    }

    ~TlsGoodbyeServer() {
        connections_.stop();  // the connections use the context
        SSL_CTX_free(context_);
    }

    TlsGoodbyeServer(const TlsGoodbyeServer&) = delete;
    TlsGoodbyeServer& operator=(const TlsGoodbyeServer&) = delete;

    std::string url(const std::string& path) const {
        return "https://" + host_ + ":" + std::to_string(connections_.port()) + path;
    }
    // libcurl's CONNECT_TO form: the certificate's host on 127.0.0.1.
    std::string connect_to_entry() const {
        const std::string port = std::to_string(connections_.port());
        return host_ + ":" + port + ":127.0.0.1:" + port;
    }

    std::vector<Arrival> arrivals() const {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

  private:
    void serve(int connection, std::size_t number) {
        // OpenSSL writes with write(): a client that went away must not end the test process.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        SSL* ssl = SSL_new(context_);
        if (ssl != nullptr && SSL_set_fd(ssl, connection) == 1 && SSL_accept(ssl) == 1) {
            serve_requests(ssl, connection, number);
        }
        SSL_free(ssl);
    }

    void serve_requests(SSL* ssl, int connection, std::size_t number) {
        std::string buffer;
        for (int served = 0;; ++served) {
            std::size_t end;
            while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
                if (!receive(ssl, buffer)) return;
            }
            const std::string head = buffer.substr(0, end);
            buffer.erase(0, end + 4);
            const auto method_end = head.find(' ');
            const auto target_end = head.find(' ', method_end + 1);
            const std::string method = head.substr(0, method_end);
            {
                std::lock_guard lock(mutex_);
                arrivals_.push_back(
                    {method, head.substr(method_end + 1, target_end - method_end - 1), number});
            }
            if (served > 0) {
                say_goodbye(ssl, connection);
                return;
            }
            const std::string reply = method == "HEAD" ? "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n"
                                                       : "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
            if (SSL_write(ssl, reply.data(), static_cast<int>(reply.size())) <= 0) return;
        }
    }

    void say_goodbye(SSL* ssl, int connection) {
        if (goodbye_ == Goodbye::ticket_then_close_notify) {
            // Sent with the next write or handshake step.
            SSL_new_session_ticket(ssl);
            SSL_do_handshake(ssl);
        }
        if (goodbye_ == Goodbye::cut_then_close_notify || goodbye_ == Goodbye::cut_then_end_of_stream) {
            const std::string cut = "HTTP/1.1 20";
            SSL_write(ssl, cut.data(), static_cast<int>(cut.size()));
        }
        if (goodbye_ != Goodbye::cut_then_end_of_stream) SSL_shutdown(ssl);
        // The end of the stream; whatever the client still sends is read, so that no reset follows.
        ::shutdown(connection, SHUT_WR);
        char ignored[256];
        while (::recv(connection, ignored, sizeof ignored, 0) > 0) {
        }
    }

    static bool receive(SSL* ssl, std::string& buffer) {
        char incoming[4096];
        const int got = SSL_read(ssl, incoming, sizeof incoming);
        if (got <= 0) return false;
        buffer.append(incoming, static_cast<std::size_t>(got));
        return true;
    }

    const std::string host_;
    const Goodbye goodbye_;
    SSL_CTX* context_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Arrival> arrivals_;  // guarded by mutex_
    // last: its threads use the members above, so they end before those go
    LoopbackConnections connections_{
        "TLS goodbye server", [this](int connection, std::size_t number) { serve(connection, number); }};
};

}  // namespace velka::net::testing
