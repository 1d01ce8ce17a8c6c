#pragma once
// One libcurl multi handle driven on an asio execution context: libcurl's sockets and timer are asio
// waits there, so a reply wakes whichever of the context's threads is free, and the awaiting task
// usually resumes on that same thread, with no thread of the client's own in between. Each libcurl call
// runs under the engine's lock on the calling thread and never blocks it (name resolution has libcurl's
// own thread). Tasks hear back through each transfer's shared state and event.

#include "core/result.hpp"
#include "net/curl_request_options.hpp"
#include "net/http_transfer.hpp"

#include <asio/any_io_executor.hpp>

#include <memory>
#include <string>

namespace velka::net {

class HttpEngine {
  public:
    // Ready for transfers; the error text says what could not be set up. The executor's context must
    // outlive the engine's stop(); until then the engine keeps asio objects there.
    static Result<std::shared_ptr<HttpEngine>, std::string> start(
        std::shared_ptr<const HttpEngineSettings> settings, asio::any_io_executor executor);
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    // Any thread. After stop() a submitted transfer fails at once.
    void submit(const std::shared_ptr<HttpTransfer>& transfer);
    // Any thread: the caller gives the transfer up; its connection is closed unless it had finished.
    void abandon(const std::shared_ptr<HttpTransfer>& transfer);
    // Any thread: the reader took the received bytes of a paused transfer, so reading may go on.
    void resume(const std::shared_ptr<HttpTransfer>& transfer);

    // Fails the transfers still running, closes every connection and lets go of the context. Any
    // thread; idempotent.
    void stop();

    struct Impl;

  private:
    explicit HttpEngine(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

}  // namespace velka::net
