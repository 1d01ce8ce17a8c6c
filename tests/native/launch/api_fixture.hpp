#pragma once
// The game commands' surroundings with real parts where they are cheap: a runtime, the HTTP client, the
// API gateway and a loopback test server standing in for the platform API. The credential store is
// in memory. Background tasks (launch reports) run on an executor of the test's own, so a test can see
// them through to the end instead of waiting and hoping.
//
// The API is reached under a name: "127.0.0.1" by default, or a name that is not loopback, which the
// client maps to the test server itself (CONNECT_TO), so that nothing is ever resolved.

#include "net/http_client.hpp"
#include "platform/fake/memory_credential_store.hpp"
#include "platform/fake/recording_opener.hpp"
#include "runtime/runtime.hpp"
#include "session/credential_entry.hpp"
#include "session/session_services.hpp"
#include "session/token_store.hpp"
#include "support/test_http_server.hpp"

#include <asio/io_context.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velka::games::testing {

inline std::unique_ptr<net::HttpClient> make_client(std::vector<std::string> connect_to) {
    auto settings = net::HttpClientSettings::production();
    // Nothing of the machine's proxy or certificate variables.
    settings.environment = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    settings.connect_to = std::move(connect_to);
    auto client = net::HttpClient::create(std::move(settings));
    if (!client) throw std::runtime_error("client not built: " + client.error());
    return std::move(client).value();
}

template <class T>
asio::awaitable<void> deliver(asio::awaitable<T> task, std::shared_ptr<std::promise<T>> done) {
    try {
        done->set_value(co_await std::move(task));
    } catch (...) {
        done->set_exception(std::current_exception());
    }
}

class ApiFixture {
  public:
    // `api_host` names the API in its base: "127.0.0.1", or a name that is mapped to the test server.
    // `api_threads` lets that many requests be answered at once (handlers may block).
    explicit ApiFixture(std::string api_host = "127.0.0.1", unsigned api_threads = 1)
        : runtime_({.workers = 3, .blocking_threads = 2}),
          api_({.tls = std::nullopt, .threads = api_threads, .record_requests = true}),
          api_origin_("http://" + api_host + ":" + std::to_string(api_.port())),
          http_(make_client(api_host == "127.0.0.1"
                                ? std::vector<std::string>{}
                                : std::vector<std::string>{api_host + ":" + std::to_string(api_.port()) +
                                                           ":127.0.0.1:" + std::to_string(api_.port())})),
          services_{.executor = background_.get_executor(),
                    .blocking = runtime_.blocking_pool(),
                    .http = [this]() -> net::HttpClient& { return *http_; },
                    .opener = opener_,
                    .focus_main_window = {},
                    .endpoints = session::ServiceEndpoints::valid(api_origin_, api_origin_),
                    .environment = [](const char*) -> std::optional<std::string> { return std::nullopt; },
                    .flow = flow_,
                    .timings = {}},
          tokens_(std::make_shared<session::TokenStore>(store_, api_origin_)) {}

    // Background tasks still running are seen through first (they need the runtime's blocking pool);
    // then the command tasks stop, since they hold the services by reference.
    ~ApiFixture() {
        finish_background_tasks();
        runtime_.stop();
    }

    runtime::Runtime& runtime() { return runtime_; }
    test::TestHttpServer& api() { return api_; }
    session::SessionServices& services() { return services_; }
    const std::shared_ptr<session::TokenStore>& tokens() { return tokens_; }
    platform::RecordingOpener& opener() { return opener_; }

    void store_token(std::string token) {
        store_.put(
            {std::string(session::kCredentialService), session::credential_account(api_origin_).value()},
            std::move(token));
    }

    // Runs the background tasks started so far, and those they start, until none is left.
    void finish_background_tasks() {
        background_.restart();
        background_.run();
    }

    // Starts the coroutine on the runtime's workers.
    template <class T>
    std::future<T> start(asio::awaitable<T> task) {
        auto done = std::make_shared<std::promise<T>>();
        auto future = done->get_future();
        runtime::spawn_detached(runtime_.executor(), deliver(std::move(task), done));
        return future;
    }

    // Waits for a started coroutine's result; a hang fails the test instead of blocking it.
    template <class T>
    static T result_of(std::future<T>& future) {
        if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            throw std::runtime_error("task hung");
        }
        return future.get();
    }

    template <class T>
    T run(asio::awaitable<T> task) {
        auto future = start(std::move(task));
        return result_of(future);
    }

    // The requests the API received for one exact target.
    std::vector<test::RecordedRequest> requests_to(const std::string& target) const {
        std::vector<test::RecordedRequest> found;
        for (auto& request : api_.requests()) {
            if (request.target == target) found.push_back(std::move(request));
        }
        return found;
    }

  private:
    runtime::Runtime runtime_;
    platform::MemoryCredentialStore store_;
    test::TestHttpServer api_;
    std::string api_origin_;
    std::unique_ptr<net::HttpClient> http_;
    platform::RecordingOpener opener_;
    session::SignInFlow flow_;
    asio::io_context background_;
    session::SessionServices services_;
    std::shared_ptr<session::TokenStore> tokens_;
};

}  // namespace velka::games::testing
