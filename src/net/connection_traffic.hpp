#pragma once
// What the kernel knows of one of libcurl's TCP connections: which addresses it joins, and how many
// segments with payload have come in on it. libcurl says nothing of a reply that ends before its first
// whole line, so this is how the HTTP client tells a connection the server closed without answering
// from one it closed in the middle of an answer. Over TLS the segments would not do either: a server's
// close_notify alert and a TLS 1.3 session ticket arrive as payload too, yet are no answer, so a pooled
// HTTPS connection is judged by the records of application data it received instead (tls_records.hpp).

#include <curl/curl.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velka::net {

// The addresses a connected socket joins, as libcurl reports a connection's (numeric text).
struct ConnectionEnds {
    std::string local_ip;
    int local_port = 0;
    std::string peer_ip;
    int peer_port = 0;
    bool operator==(const ConnectionEnds&) const = default;
};
// None while the socket is not connected.
std::optional<ConnectionEnds> ends_of(curl_socket_t handle);

// Segments carrying payload that the socket has received so far; none when it is no TCP socket. The
// kernel's count of bytes received would not do: the peer's FIN counts as one.
std::optional<std::uint32_t> data_segments_received(curl_socket_t handle);

}  // namespace velka::net
