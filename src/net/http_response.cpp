/*
 * Hands a response body to its reader while the transfer may still be running. read_piece drains
 * the bytes collected in the transfer's shared state under its mutex, resumes a paused transfer,
 * and otherwise waits on the transfer's changed event. read_body joins the pieces until an empty
 * one marks the end. close abandons an unfinished transfer, and the destructor and move assignment
 * call it, so a dropped response does not leave a running transfer behind.
 */
#include "net/http_response.hpp"

#include "core/ascii_case.hpp"

#include "net/http_engine.hpp"

#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <functional>

namespace velka::net {

HttpResponse::HttpResponse(std::shared_ptr<HttpEngine> engine, std::shared_ptr<HttpTransfer> transfer,
                           HttpResponseHead head)
    : engine_(std::move(engine)), transfer_(std::move(transfer)), head_(std::move(head)) {}

HttpResponse& HttpResponse::operator=(HttpResponse&& other) noexcept {
    if (this != &other) {
        close();
        engine_ = std::move(other.engine_);
        transfer_ = std::move(other.transfer_);
        head_ = std::move(other.head_);
        // taken_ moves with the transfer because it counts the bytes already handed out against
        // the cap.
        taken_ = other.taken_;
    }
    return *this;
}

HttpResponse::~HttpResponse() {
    close();
}

std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
    for (const auto& header : head_.headers) {
        if (ascii::equals_ignoring_case(header.name, name)) return std::string_view(header.value);
    }
    return std::nullopt;
}

void HttpResponse::close() {
    if (!transfer_) return;
    bool finished = false;
    {
        std::lock_guard lock(transfer_->mutex);
        // A complete or failed transfer is left alone; only a running one is abandoned, which
        // closes its connection.
        finished = transfer_->complete || transfer_->failure.has_value();
    }
    if (!finished) engine_->abandon(transfer_);
    // With transfer_ empty, later close calls do nothing and reads fail as closed.
    transfer_.reset();
}

asio::awaitable<Result<std::string, BodyError>> HttpResponse::read_body(std::size_t max_bytes) {
    std::string body;
    for (;;) {
        auto piece = co_await read_piece(max_bytes);
        if (!piece) co_return fail(std::move(piece).error());
        if (piece->empty()) co_return body;
        if (!body.empty()) {
            body += *piece;
        } else if (head_.content_length) {
            // read_piece has held the announced length against the cap: the body fits one allocation.
            body.reserve(static_cast<std::size_t>(*head_.content_length));
            body += *piece;
        } else {
            body = std::move(*piece);
        }
    }
}

asio::awaitable<Result<std::string, BodyError>> HttpResponse::read_piece(std::size_t max_bytes) {
    if (!transfer_)
        co_return fail(BodyError(TransportError(TransportErrorKind::other, "the response was closed")));
    // An announced length over the cap fails before any byte is read: with max_bytes 1000 and
    // Content-Length 5000, the response is closed at once.
    if (head_.content_length && *head_.content_length > max_bytes) {
        close();
        co_return fail(BodyError::too_large());
    }
    const auto transfer = transfer_;
    const auto engine = engine_;
    const std::function<void()> give_up = [engine, transfer] { engine->abandon(transfer); };
    for (;;) {
        std::string piece;
        bool resume = false;
        bool complete = false;
        std::optional<TransportError> failure;
        {
            std::lock_guard lock(transfer->mutex);
            piece.swap(transfer->received);
            resume = std::exchange(transfer->paused, false);
            complete = transfer->complete;
            failure = transfer->failure;
        }
        // No overflow: max_bytes - taken_ is only computed once taken_ is within the cap. With
        // max_bytes 10, taken_ 8 and a 3-byte piece, 3 > 2 fails.
        if (taken_ > max_bytes || piece.size() > max_bytes - taken_) {
            close();
            co_return fail(BodyError::too_large());
        }
        taken_ += piece.size();
        if (resume) engine->resume(transfer);
        // Bytes are returned before a failure or completion is reported, so data received before
        // an error still reaches the reader.
        if (!piece.empty()) co_return piece;
        if (failure) co_return fail(BodyError(std::move(*failure)));
        if (complete) co_return std::string();
        // After a resume, the state is checked again before waiting.
        if (resume) continue;
        co_await transfer->changed.async_wait(give_up, asio::use_awaitable);
    }
}

}  // namespace velka::net
