/*
 * Builds the HTTP client from its settings and runs each request through it. send checks the
 * request, takes the engine for the awaiting task's executor and submits a shared transfer. It
 * then waits on the transfer's change signal until take_head finds a head or a failure. A guard
 * abandons the transfer if the coroutine ends or is destroyed before the head is handed to an
 * HttpResponse, which then holds the engine and the transfer for reading the body. http_client
 * builds one process-wide client on first use and aborts the process if that fails.
 */
#include "net/http_client.hpp"

#include "core/app_constants.hpp"
#include "net/curl_global.hpp"
#include "net/http_engine.hpp"
#include "net/http_engines.hpp"

#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <variant>

namespace velka::net {

namespace {

// Gives the transfer up unless it was handed on to a response: covers a cancelled await and a task
// destroyed while it waited.
class AbandonUnlessKept {
  public:
    AbandonUnlessKept(std::shared_ptr<HttpEngine> engine, std::shared_ptr<HttpTransfer> transfer)
        : engine_(std::move(engine)), transfer_(std::move(transfer)) {}
    ~AbandonUnlessKept() {
        // Runs only when keep() was never called; after keep() the response alone decides what
        // happens to the transfer.
        if (transfer_) engine_->abandon(transfer_);
    }
    AbandonUnlessKept(const AbandonUnlessKept&) = delete;
    AbandonUnlessKept& operator=(const AbandonUnlessKept&) = delete;
    void keep() { transfer_.reset(); }

  private:
    std::shared_ptr<HttpEngine> engine_;
    std::shared_ptr<HttpTransfer> transfer_;
};

// The head once it has arrived, or the failure that came instead; nothing while the request runs.
std::optional<std::variant<HttpResponseHead, TransportError>> take_head(HttpTransfer& transfer) {
    std::lock_guard lock(transfer.mutex);
    // The head is checked before the failure, so a failure recorded after the head had arrived
    // still yields a response here.
    if (transfer.head) return *transfer.head;
    if (transfer.failure) return *transfer.failure;
    return std::nullopt;
}

[[noreturn]] void fatal(const std::string& detail) {
    std::fprintf(stderr, "http client: %s\n", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace

HttpClientSettings HttpClientSettings::production() {
    HttpClientSettings settings;
    settings.user_agent =
        "KELU Velka Launcher/" + std::string(app::kVersion) + " (" + std::string(app::kOsName) + ")";
    return settings;
}

Result<std::unique_ptr<HttpClient>, std::string> HttpClient::create(HttpClientSettings settings) {
    HttpEngineSettings engine_settings{
        .user_agent = std::move(settings.user_agent),
        .total_timeout = settings.total_timeout,
        .idle_connection_lifetime = settings.idle_connection_lifetime,
        .keepalive_idle = settings.keepalive_idle,
        .environment = settings.environment ? read_http_environment(settings.environment) : HttpEnvironment{},
        .connect_to = std::move(settings.connect_to),
        .connect_timeout = settings.connect_timeout,
        .low_speed_bytes_per_second = settings.low_speed_bytes_per_second,
        .low_speed_period = settings.low_speed_period,
    };
    // Nothing has been started yet, so a failed libcurl initialisation only returns the error
    // text.
    if (!init_curl_once()) return fail(std::string("curl_global_init failed"));
    return std::unique_ptr<HttpClient>(
        new HttpClient(std::make_unique<HttpEngines>(std::move(engine_settings))));
}

HttpClient::HttpClient(std::unique_ptr<HttpEngines> engines) : engines_(std::move(engines)) {}

HttpClient::~HttpClient() = default;

asio::awaitable<Result<HttpResponse, TransportError>> HttpClient::send(HttpRequest request) {
    auto scheme = check_request(request);
    if (!scheme) co_return fail(std::move(scheme).error());
    auto started = engines_->engine_for(co_await asio::this_coro::executor);
    if (!started) co_return fail(std::move(started).error());
    auto engine = std::move(started).value();
    auto transfer = std::make_shared<HttpTransfer>(std::move(request), scheme.value());
    AbandonUnlessKept guard(engine, transfer);
    engine->submit(transfer);
    // Handed to every wait so that a cancelled await can abandon the transfer; the guard may then
    // call abandon again, which returns early once the transfer is marked abandoned.
    const std::function<void()> give_up = [engine, transfer] { engine->abandon(transfer); };
    // Checked before the first wait because submit can already have failed the transfer, for
    // example when its deadline had passed.
    auto outcome = take_head(*transfer);
    // Wakes also come for body bytes, so each one reads the state again and waits once more while
    // nothing decisive has arrived.
    while (!outcome) {
        co_await transfer->changed.async_wait(give_up, asio::use_awaitable);
        outcome = take_head(*transfer);
    }
    if (auto* failure = std::get_if<TransportError>(&*outcome)) co_return fail(std::move(*failure));
    // Must come before the transfer is moved into the response, or the guard's destructor would
    // abandon it.
    guard.keep();
    co_return HttpResponse(std::move(engine), std::move(transfer),
                           std::get<HttpResponseHead>(std::move(*outcome)));
}

HttpClient& http_client() {
    // Built on first use and intentionally never destroyed: requests may be in flight until the process
    // ends, and it must outlive every task that might still use it.
    static HttpClient* const client = [] {
        auto created = HttpClient::create(HttpClientSettings::production());
        if (!created) fatal(created.error());
        return std::move(created).value().release();
    }();
    return *client;
}

}  // namespace velka::net
