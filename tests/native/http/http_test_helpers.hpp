#pragma once
// Running client coroutines from a test, and clients that see nothing of the test machine's environment.

#include "net/http_client.hpp"
#include "runtime/runtime.hpp"
#include "support/test_http_server.hpp"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/strand.hpp>

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace velka::net::testing {

// Runs the coroutine on the runtime's workers and waits for its result (a guard, not a timing: a hang
// fails the test instead of blocking it). A strand of its own, since asio's cancellation (which the
// awaitable operators use) must not race with the awaiting coroutine on another worker.
template <class T>
T run_on(runtime::Runtime& rt, asio::awaitable<T> task) {
    auto done = std::make_shared<std::promise<T>>();
    auto future = done->get_future();
    asio::co_spawn(
        asio::make_strand(rt.executor()),
        [done, task = std::move(task)]() mutable -> asio::awaitable<void> {
            try {
                done->set_value(co_await std::move(task));
            } catch (...) {
                done->set_exception(std::current_exception());
            }
        },
        asio::detached);
    if (future.wait_for(test::kWaitLimit) != std::future_status::ready) throw std::runtime_error("task hung");
    return future.get();
}

using Environment = std::map<std::string, std::string>;

inline HttpClientSettings test_settings(Environment environment = {}) {
    auto settings = HttpClientSettings::production();
    settings.environment = [environment =
                                std::move(environment)](const char* name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };
    return settings;
}

inline std::unique_ptr<HttpClient> make_client(HttpClientSettings settings = test_settings()) {
    auto client = HttpClient::create(std::move(settings));
    if (!client) throw std::runtime_error("client not built: " + client.error());
    return std::move(client).value();
}

// GET url, then the whole body under max_bytes: the status and body, or the failure as text.
struct Fetched {
    int status = 0;
    std::string body;
    std::optional<TransportError> send_error;
    std::optional<BodyError> body_error;
};

inline asio::awaitable<Fetched> fetch(HttpClient& client, HttpRequest request,
                                      std::size_t max_bytes = 1024 * 1024) {
    Fetched fetched;
    auto sent = co_await client.send(std::move(request));
    if (!sent) {
        fetched.send_error = std::move(sent).error();
        co_return fetched;
    }
    fetched.status = sent->status();
    auto body = co_await sent->read_body(max_bytes);
    if (body) {
        fetched.body = std::move(body).value();
    } else {
        fetched.body_error = std::move(body).error();
    }
    co_return fetched;
}

inline HttpRequest get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

}  // namespace velka::net::testing
