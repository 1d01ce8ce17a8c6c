/*
 * Reads a connected socket's two addresses and its count of received data segments from the Linux
 * kernel. ends_of asks getsockname and getpeername through one helper and turns each sockaddr into
 * numeric text and a host-order port. data_segments_received reads TCP_INFO.
 */
#include "net/connection_traffic.hpp"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstddef>
#include <string>

namespace velka::net {

namespace {

struct Endpoint {
    std::string ip;
    int port = 0;
};

std::optional<Endpoint> endpoint_of(const sockaddr_storage& address) {
    // Sized for the longest IPv6 text, so it also holds any IPv4 address.
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        if (::inet_ntop(AF_INET, &v4.sin_addr, text.data(), text.size()) == nullptr) return std::nullopt;
        return Endpoint{text.data(), ntohs(v4.sin_port)};
    }
    if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        if (::inet_ntop(AF_INET6, &v6.sin6_addr, text.data(), text.size()) == nullptr) return std::nullopt;
        return Endpoint{text.data(), ntohs(v6.sin6_port)};
    }
    // Any other family, a Unix socket for instance, has no IP end.
    return std::nullopt;
}

template <class Query>
std::optional<Endpoint> end_of(curl_socket_t handle, Query query) {
    sockaddr_storage address{};
    // In and out: the query shrinks length to what it wrote, and sockaddr_storage fits any family.
    socklen_t length = sizeof address;
    if (query(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
    return endpoint_of(address);
}

}  // namespace

std::optional<ConnectionEnds> ends_of(curl_socket_t handle) {
    const auto local = end_of(handle, ::getsockname);
    // getpeername fails on an unconnected socket, which is what makes the result empty then.
    const auto peer = end_of(handle, ::getpeername);
    if (!local || !peer) return std::nullopt;
    return ConnectionEnds{local->ip, local->port, peer->ip, peer->port};
}

std::optional<std::uint32_t> data_segments_received(curl_socket_t handle) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(handle, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return std::nullopt;
    // A kernel may fill a shorter tcp_info; a length that stops before this field's last byte
    // means the count is unknown.
    if (length < offsetof(tcp_info, tcpi_data_segs_in) + sizeof info.tcpi_data_segs_in) return std::nullopt;
    return info.tcpi_data_segs_in;
}

}  // namespace velka::net
