#pragma once
// How a request through the HTTP client failed. Every failure carries one kind; the kind alone decides
// which CommandError the user sees, and the detail text never reaches the user.

#include "core/command_error.hpp"

#include <string>

namespace velka::net {

enum class TransportErrorKind {
    building_request,    // an invalid method, URL, header name or header value: nothing was sent
    following_redirect,  // a redirect could not be followed (the client follows none)
    error_status,        // a status reported as a failure (the client reports none)
    decoding_body,       // the reply body could not be decoded
    sending_request,     // name resolution, connection, proxy, TLS, or a time-out before the reply head
    reading_body,        // the connection failed or timed out while the body was arriving
    other,
};

class TransportError {
  public:
    TransportError(TransportErrorKind kind, std::string detail, bool timed_out = false)
        : kind_(kind), detail_(std::move(detail)), timed_out_(timed_out) {}

    TransportErrorKind kind() const noexcept { return kind_; }
    // The client's own words, for tests and debugging.
    const std::string& detail() const noexcept { return detail_; }
    // The request ran out of time (the client's total time-out or the caller's deadline).
    bool timed_out() const noexcept { return timed_out_; }

  private:
    TransportErrorKind kind_;
    std::string detail_;
    bool timed_out_;
};

// bad_request, http_status, bad_response or network, by the kind of the failure alone.
CommandError map_transport_error(TransportError error);

}  // namespace velka::net
