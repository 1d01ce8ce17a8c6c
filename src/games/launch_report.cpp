#include "games/launch_report.hpp"

#include "runtime/runtime.hpp"
#include "session/api_gateway.hpp"
#include "session/token_tasks.hpp"

#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <utility>

namespace velka::games {

nlohmann::json LaunchRecord::to_json() const {
    // nlohmann::json keeps members ordered by key: on the wire "detail", "outcome", "serverId".
    nlohmann::json body = {{"serverId", server_id}, {"outcome", outcome}};
    if (detail) body["detail"] = *detail;
    return body;
}

asio::awaitable<void> send_launch_report(const session::SessionServices& services,
                                         std::shared_ptr<session::TokenStore> tokens, LaunchRecord record,
                                         std::chrono::milliseconds bound) {
    try {
        // Only tested for presence: the gateway loads the token again for the request itself.
        auto load = session::load_token(services.blocking, tokens);
        if (!co_await std::move(load)) co_return;

        asio::steady_timer deadline(co_await asio::this_coro::executor, bound);
        session::ApiCall call{.tokens = std::move(tokens),
                              .method = "POST",
                              .path = "/v1/me/launches",
                              .body = record.to_json(),
                              .locale = std::nullopt};
        using namespace asio::experimental::awaitable_operators;
        // Whichever ends first cancels the other: at the deadline the request is abandoned. The
        // answer, whatever it is, interests nobody.
        auto request = session::call_api(services, std::move(call));
        auto expiry = deadline.async_wait(asio::use_awaitable);
        (void)co_await (std::move(request) || std::move(expiry));
    } catch (...) {
        // A report is never worth a failure anywhere else.
    }
}

void spawn_launch_report(const session::SessionServices& services,
                         std::shared_ptr<session::TokenStore> tokens, LaunchRecord record,
                         std::chrono::milliseconds bound) {
    // A strand of its own: the request is raced against the deadline, and cancelling a request must
    // not be signalled on one thread while its task runs on another.
    runtime::spawn_detached(asio::make_strand(services.executor),
                            send_launch_report(services, std::move(tokens), std::move(record), bound));
}

void report_launch_requested(const session::SessionServices& services,
                             std::shared_ptr<session::TokenStore> tokens, std::string server_id,
                             std::optional<std::string> detail, std::chrono::milliseconds bound) {
    spawn_launch_report(services, std::move(tokens),
                        LaunchRecord{std::move(server_id), "launch_requested", std::move(detail)}, bound);
}

}  // namespace velka::games
