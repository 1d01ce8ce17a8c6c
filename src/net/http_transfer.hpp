#pragma once
// One request in flight: what the caller's task and the HTTP client's engine share. The engine fills it
// (head, body bytes, the end) and sets `changed`; the task takes from it and waits on `changed`. The
// engine may run on another thread of the task's event loop.

#include "net/http_request.hpp"
#include "net/transport_error.hpp"
#include "runtime/cross_thread_event.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velka::net {

struct HttpResponseHead {
    std::uint16_t status = 0;
    std::vector<HttpHeader> headers;  // in arrival order, names as received
    std::optional<std::uint64_t> content_length;
};

struct HttpTransfer {
    HttpTransfer(HttpRequest req, UrlScheme url_scheme) : request(std::move(req)), scheme(url_scheme) {}

    // Fixed before the transfer is handed to the engine.
    const HttpRequest request;
    const UrlScheme scheme;

    runtime::CrossThreadEvent changed;
    // Guarded by the engine's lock: a wake-up through `changed` is due at the end of its current pass.
    bool wake_queued = false;

    std::mutex mutex;
    // Guarded by mutex:
    std::optional<HttpResponseHead> head;
    std::string received;   // body bytes the reader has not taken yet
    bool paused = false;    // the engine stopped reading until the reader takes `received`
    bool complete = false;  // the whole body has arrived
    std::optional<TransportError> failure;
    // The caller gave up (cancelled, over its size cap, or done after the head): libcurl's complaint
    // about the abort that follows is no network failure, and no result is delivered any more.
    bool abandoned = false;
};

}  // namespace velka::net
