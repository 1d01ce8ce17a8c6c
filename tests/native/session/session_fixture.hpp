#pragma once
// A session with real parts where they are cheap (runtime, HTTP client, a loopback API server) and fakes
// where they are not (the credential store, the browser). Time limits are the production ones
// unless a test shortens them.

#include "net/http_client.hpp"
#include "platform/fake/memory_credential_store.hpp"
#include "runtime/runtime.hpp"
#include "session/credential_entry.hpp"
#include "session/session_services.hpp"
#include "session/token_store.hpp"
#include "support/test_http_server.hpp"

#include "fake_browser.hpp"

#include <asio/post.hpp>
#include <asio/strand.hpp>

#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace velka::session::testing {

template <class T>
asio::awaitable<void> deliver(asio::awaitable<T> task, std::shared_ptr<std::promise<T>> done) {
    try {
        done->set_value(co_await std::move(task));
    } catch (...) {
        done->set_exception(std::current_exception());
    }
}

// Runs the coroutine on a strand of the runtime (races need one) and waits for its result; a hang fails
// the test instead of blocking it.
template <class T>
T run_on(runtime::Runtime& rt, asio::awaitable<T> task) {
    auto done = std::make_shared<std::promise<T>>();
    auto future = done->get_future();
    runtime::spawn_detached(asio::make_strand(rt.executor()), deliver(std::move(task), done));
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
        throw std::runtime_error("task hung");
    return future.get();
}

inline std::unique_ptr<net::HttpClient> make_test_client() {
    auto settings = net::HttpClientSettings::production();
    // Nothing of the machine's proxy or certificate variables.
    settings.environment = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    auto client = net::HttpClient::create(std::move(settings));
    if (!client) throw std::runtime_error("client not built: " + client.error());
    return std::move(client).value();
}

class SessionFixture {
  public:
    SessionFixture()
        : runtime_({.workers = 3, .blocking_threads = 2}),
          background_({.workers = 1, .blocking_threads = 1}),
          http_(make_test_client()),
          services_{.executor = background_.executor(),
                    .blocking = runtime_.blocking_pool(),
                    .http = [this]() -> net::HttpClient& {
                        ++http_uses_;
                        return *http_;
                    },
                    .opener = browser_,
                    .focus_main_window = [this] { ++focus_calls_; },
                    .endpoints = ServiceEndpoints::valid(api_.origin(), api_.origin()),
                    .environment = [](const char*) -> std::optional<std::string> { return std::nullopt; },
                    .flow = flow_,
                    .timings = {}},
          tokens_(std::make_shared<TokenStore>(store_, api_.origin())) {}
    // Tasks hold the services by reference: stop them first.
    ~SessionFixture() {
        runtime_.stop();
        background_.stop();
    }

    runtime::Runtime& runtime() { return runtime_; }
    platform::MemoryCredentialStore& store() { return store_; }
    test::TestHttpServer& api() { return api_; }
    FakeBrowser& browser() { return browser_; }
    SessionServices& services() { return services_; }
    SignInFlow& flow() { return flow_; }
    const std::shared_ptr<TokenStore>& tokens() { return tokens_; }
    int focus_calls() const { return focus_calls_; }
    // How often a request was begun through the HTTP client.
    int http_uses() const { return http_uses_; }

    // Background tasks (revokes, callback connections) run on one thread in the order they were started:
    // once this returns, every background task started before it has run up to its first wait.
    void fence_background() {
        std::promise<void> reached;
        asio::post(background_.executor(), [&reached] { reached.set_value(); });
        reached.get_future().wait();
    }

    // The credential of this API origin, as the token store names it.
    platform::CredentialName credential() const {
        return {std::string(kCredentialService), credential_account(api_.origin()).value()};
    }
    void store_token(std::string token) { store_.put(credential(), std::move(token)); }
    std::optional<std::string> stored_token() const { return store_.peek(credential()); }

    template <class T>
    T run(asio::awaitable<T> task) {
        return run_on(runtime_, std::move(task));
    }

  private:
    runtime::Runtime runtime_;
    runtime::Runtime background_;
    platform::MemoryCredentialStore store_;
    test::TestHttpServer api_;
    std::unique_ptr<net::HttpClient> http_;
    FakeBrowser browser_;
    SignInFlow flow_;
    std::atomic<int> focus_calls_{0};
    std::atomic<int> http_uses_{0};
    SessionServices services_;
    std::shared_ptr<TokenStore> tokens_;
};

}  // namespace velka::session::testing
