#include "session/revoke.hpp"

#include "runtime/runtime.hpp"
#include "session/bearer.hpp"

#include <chrono>

namespace velka::session {

asio::awaitable<void> revoke_session(const SessionServices& services, std::string token) {
    // The deadline starts when the task first runs, not when it was queued.
    const auto deadline = std::chrono::steady_clock::now() + services.timings.revoke_bound;
    // A misconfigured build must not hand the token to whatever its API base names.
    if (services.endpoints.config_error) co_return;
    auto authorization = bearer_header(token);
    if (!authorization) co_return;

    net::HttpRequest request;
    request.method = "POST";
    request.url = services.endpoints.api_base + "/v1/auth/logout";
    request.headers.push_back(std::move(*authorization));
    request.body = net::HttpBody::json("{}");
    request.deadline = deadline;
    try {
        auto reply = co_await services.http().send(std::move(request));
        // Status, body and failure alike are of no use to anybody: drop them unread.
    } catch (...) {
    }
}

void revoke_in_background(const SessionServices& services, std::string token) {
    runtime::spawn_detached(services.executor, revoke_session(services, std::move(token)));
}

}  // namespace velka::session
