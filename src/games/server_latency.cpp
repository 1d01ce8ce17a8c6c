/*
 * Measures one server's latency in stages. ping_server validates the id, lookup_ping_endpoint
 * answers from the endpoint cache or fetches the launch descriptor under a fetch permit, and the
 * endpoint is then resolved and probed under a probe permit. ping_server_command turns the result
 * into a JSON number or null. Both permits and the cache live in the shared PingState, and each
 * permit is given back when its coroutine leaves the scope that holds it.
 */
#include "games/server_latency.hpp"

#include "formats/host_rules.hpp"
#include "games/latency_measurement.hpp"
#include "games/local_api.hpp"
#include "games/server_id.hpp"
#include "session/api_gateway.hpp"

#include <utility>

namespace velka::games {

namespace {

// The endpoint a descriptor reply gives. Nothing for a reply that describes no usable server: that
// answer is as final as a 404 and is cached like one.
std::optional<PingEndpoint> endpoint_from_descriptor(const nlohmann::ordered_json& json,
                                                     const std::string& server_id) {
    // The reply is converted for the parser; a reply that fails to parse ends as no endpoint,
    // which the caller caches like a 404.
    auto parsed = parse_launch_descriptor(nlohmann::json(json));
    std::optional<LaunchDescriptor> descriptor;
    if (parsed) descriptor = std::move(parsed).value();
    return ping_endpoint_of(usable_descriptor(std::move(descriptor), server_id));
}

}  // namespace

asio::awaitable<Result<std::optional<PingEndpoint>, CommandError>> lookup_ping_endpoint(
    PingState& state, const session::SessionServices& services, std::shared_ptr<session::TokenStore> tokens,
    const std::string& server_id) {
    // A fresh entry may hold no endpoint; that negative answer is also returned without a request.
    if (auto cached = state.endpoints.fresh(server_id, state.now())) co_return std::move(cached->endpoint);

    // Held until the result is stored. Two callers that miss together both fetch; the later store wins.
    const runtime::AsyncSemaphore::Permit permit = co_await state.fetch_slots.acquire();
    // The id goes into the path unescaped, which relies on ping_server having checked is_server_id
    // first.
    session::ApiCall call{.tokens = std::move(tokens),
                          .method = "GET",
                          .path = "/v1/servers/" + server_id + "/launch",
                          .body = std::nullopt,
                          .locale = std::nullopt};
    auto fetch = session::call_api(services, std::move(call));
    auto reply = co_await std::move(fetch);
    // A gateway error returns before the store, so the next call tries the fetch again.
    if (!reply) co_return fail(errors::ping_unknown());
    // A 401 that ended the stored session is not a failed measurement: the page must learn of it.
    if (reply->session_ended) co_return fail(errors::session_ended());

    std::optional<PingEndpoint> endpoint;
    // Example: a 404 is stored as no endpoint and answered from the cache while fresh, while a 500
    // returns ping_unknown and stores nothing.
    if (reply->status == 200) {
        endpoint = endpoint_from_descriptor(reply->json, server_id);
    } else if (reply->status != 400 && reply->status != 404) {
        co_return fail(errors::ping_unknown());
    }
    // The entry is stamped after the reply arrives, so its freshness counts from then.
    state.endpoints.store(server_id, endpoint, state.now());
    co_return endpoint;
}

asio::awaitable<Result<std::optional<std::uint32_t>, CommandError>> ping_server(
    PingState& state, const session::SessionServices& services, std::shared_ptr<session::TokenStore> tokens,
    std::string server_id) {
    if (!is_server_id(server_id)) co_return fail(errors::bad_server());

    auto lookup = lookup_ping_endpoint(state, services, std::move(tokens), server_id);
    auto looked_up = co_await std::move(lookup);
    if (!looked_up) co_return fail(std::move(looked_up).error());
    const std::optional<PingEndpoint> endpoint = std::move(looked_up).value();
    // Checked even on a cache hit: a port of 0 or an invalid host gives a null latency, not an
    // error.
    if (!endpoint || endpoint->port == 0 || !is_valid_host(endpoint->host)) {
        co_return std::optional<std::uint32_t>();
    }

    // The probe permit is taken only after the descriptor lookup, so waiting on a fetch holds no
    // probe slot; it is kept through resolution and all three probes.
    const runtime::AsyncSemaphore::Permit permit = co_await state.probe_slots.acquire();
    // Loopback and private addresses become acceptable only when the API base itself is local.
    const bool allow_any_address = is_local_api(services.endpoints.api_base);
    auto resolve = resolve_probe_address(state.resolver, endpoint->host, endpoint->port, allow_any_address);
    const std::optional<SocketAddress> address = co_await std::move(resolve);
    // A failed resolution, or one with no acceptable address, is reported like a server that never
    // answered.
    if (!address) co_return std::optional<std::uint32_t>();
    auto measure = measure_latency(*address, endpoint->protocol, state.probe_timing);
    co_return co_await std::move(measure);
}

asio::awaitable<Result<nlohmann::ordered_json, CommandError>> ping_server_command(
    PingState& state, const session::SessionServices& services, std::shared_ptr<session::TokenStore> tokens,
    std::string server_id) {
    auto ping = ping_server(state, services, std::move(tokens), std::move(server_id));
    auto latency = co_await std::move(ping);
    if (!latency) co_return fail(std::move(latency).error());
    // An empty latency becomes JSON null; a 12 ms measurement becomes the number 12.
    if (!*latency) co_return nlohmann::ordered_json(nullptr);
    co_return nlohmann::ordered_json(**latency);
}

}  // namespace velka::games
