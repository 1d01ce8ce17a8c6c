#pragma once
// A reply of the HTTP client: its head at once, its body on demand under the caller's size cap.
//
// Dropping a response (or close()) before its body has been read gives the rest of the transfer up; its
// connection is closed rather than reused. That is how a caller stops right after the head.

#include "core/result.hpp"
#include "net/http_transfer.hpp"
#include "net/transport_error.hpp"

#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velka::net {

class HttpEngine;

// Why a body could not be read: more bytes than the caller allows (announced or received), or a failure
// of the transfer.
class BodyError {
  public:
    static BodyError too_large() { return BodyError(TooLarge{}); }
    explicit BodyError(TransportError error) : state_(std::move(error)) {}

    bool is_too_large() const { return std::holds_alternative<TooLarge>(state_); }
    // Only when !is_too_large().
    const TransportError& transport() const { return std::get<TransportError>(state_); }
    TransportError take_transport() && { return std::get<TransportError>(std::move(state_)); }

  private:
    struct TooLarge {};
    explicit BodyError(TooLarge tag) : state_(tag) {}
    std::variant<TooLarge, TransportError> state_;
};

class HttpResponse {
  public:
    HttpResponse(HttpResponse&& other) noexcept = default;
    HttpResponse& operator=(HttpResponse&& other) noexcept;
    ~HttpResponse();

    std::uint16_t status() const { return head_.status; }
    const std::vector<HttpHeader>& headers() const { return head_.headers; }
    // The first value of a header, names compared without regard to case.
    std::optional<std::string_view> header(std::string_view name) const;
    // The body length the head announces exactly (Content-Length without Transfer-Encoding; 0 for
    // replies that carry no body).
    std::optional<std::uint64_t> content_length() const { return head_.content_length; }

    // The whole body, at most max_bytes long: an announced length above the cap fails before any byte of
    // the body is taken, and received bytes past the cap end the transfer. An announced length is
    // reserved at once, so that the body is never copied while it grows. Cancellation through the
    // awaiting task's cancellation slot throws asio's operation_aborted and gives the transfer up.
    asio::awaitable<Result<std::string, BodyError>> read_body(std::size_t max_bytes);

    // The body piece by piece, for a caller that keeps it elsewhere than in memory: the bytes received
    // since the last call (waiting for some), or an empty text once the body is complete. The cap
    // counts every piece taken from this response, and it, the announced length and cancellation act
    // as in read_body. A failure ends the body.
    asio::awaitable<Result<std::string, BodyError>> read_piece(std::size_t max_bytes);

    // Gives the rest of the transfer up. Idempotent; the destructor does it too.
    void close();

  private:
    friend class HttpClient;
    HttpResponse(std::shared_ptr<HttpEngine> engine, std::shared_ptr<HttpTransfer> transfer,
                 HttpResponseHead head);

    std::shared_ptr<HttpEngine> engine_;
    std::shared_ptr<HttpTransfer> transfer_;
    HttpResponseHead head_;
    // Body bytes handed to the caller so far.
    std::uint64_t taken_ = 0;
};

}  // namespace velka::net
