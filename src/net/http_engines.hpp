#pragma once
// A client's engines: one per execution context that its callers run on, started by the first request
// from there, so that every request is driven by the event loop of the task that sent it. The runtime
// has one context, so the shared client has one engine and one connection pool. An engine ends with its
// context (the context's shutdown stops it, failing what still runs) or with the client, whichever
// comes first.

#include "core/result.hpp"
#include "net/curl_request_options.hpp"
#include "net/transport_error.hpp"

#include <asio/any_io_executor.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace velka::net {

class HttpEngine;

namespace detail {
struct EngineRegistry;
}

class HttpEngines {
  public:
    explicit HttpEngines(HttpEngineSettings settings);
    // Stops every engine.
    ~HttpEngines();
    HttpEngines(const HttpEngines&) = delete;
    HttpEngines& operator=(const HttpEngines&) = delete;

    // The engine for the context of the executor, started on first use. Any thread.
    Result<std::shared_ptr<HttpEngine>, TransportError> engine_for(const asio::any_io_executor& executor);

  private:
    struct Started {
        std::weak_ptr<detail::EngineRegistry> registry;
        std::weak_ptr<HttpEngine> engine;
    };

    const std::shared_ptr<const HttpEngineSettings> settings_;
    // Tells this client's engines from those of a later client at the same address.
    const std::uint64_t id_;
    std::mutex mutex_;
    std::vector<Started> started_;  // guarded by mutex_
};

}  // namespace velka::net
