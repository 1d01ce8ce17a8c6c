#pragma once
// The HTTP client's own thread: one libcurl multi handle drives every transfer, and every libcurl easy
// and multi call happens on this thread. Tasks talk to it through a command queue (submit, abandon,
// resume) and hear back through each transfer's shared state and event.

#include "core/result.hpp"
#include "net/http_environment.hpp"
#include "net/http_transfer.hpp"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace velka::net {

struct HttpEngineSettings {
    std::string user_agent;
    std::chrono::milliseconds total_timeout;
    std::chrono::seconds idle_connection_lifetime;
    std::chrono::seconds keepalive_idle;
    HttpEnvironment environment;
    std::vector<std::string> connect_to;  // libcurl CONNECT_TO entries
    // Zero: libcurl's defaults (no limit of their own).
    std::chrono::milliseconds connect_timeout{0};
    std::size_t low_speed_bytes_per_second = 0;
    std::chrono::seconds low_speed_period{0};
};

class HttpEngine {
  public:
    // Starts the thread; the error text says what could not be set up.
    static Result<std::shared_ptr<HttpEngine>, std::string> start(HttpEngineSettings settings);
    ~HttpEngine();
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    // Any thread. After stop() a submitted transfer fails at once.
    void submit(const std::shared_ptr<HttpTransfer>& transfer);
    // Any thread: the caller gives the transfer up; its connection is closed unless it had finished.
    void abandon(const std::shared_ptr<HttpTransfer>& transfer);
    // Any thread: the reader took the received bytes of a paused transfer, so reading may go on.
    void resume(const std::shared_ptr<HttpTransfer>& transfer);

    // Ends the thread; transfers still running fail. Idempotent; never from the engine's own thread.
    void stop();

    struct Impl;

  private:
    explicit HttpEngine(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace velka::net
