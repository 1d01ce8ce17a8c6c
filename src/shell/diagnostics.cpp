/*
 * Builds the diagnostics answer. diagnostics_command gathers the build's API base, the shared HTTP
 * client and the application's stores into a DiagnosticsContext. diagnostics then times one health
 * request and loads the token on the blocking pool. It then runs diagnostics_probe there to read
 * the credential store and scan the games, and to_json turns the report into the page's ordered
 * object. An unreachable API or a missing token only shows as false; the command fails only when
 * the probe throws or a store is absent.
 */
#include "shell/diagnostics.hpp"

#include "core/app_constants.hpp"
#include "net/service_origins.hpp"
#include "runtime/runtime.hpp"
#include "session/credential_entry.hpp"
#include "session/token_tasks.hpp"
#include "shell/update_commands.hpp"

namespace velka::shell {

namespace {

// Whether the API answers with a success status; the body is never read (dropping the reply gives it up).
asio::awaitable<bool> api_answers(net::HttpClient& client, std::string url) {
    // A named request: GCC 12 destroys braced temporaries inside a co_await expression twice.
    net::HttpRequest request;
    request.url = std::move(url);
    auto reply = co_await client.send(std::move(request));
    // A transport failure or any status outside 200 to 299 counts as unreachable: a 204 passes, a
    // 301 does not.
    co_return reply.ok() && reply->status() >= 200 && reply->status() <= 299;
}

}  // namespace

nlohmann::ordered_json to_json(const DiagnosticsReport& report) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["version"] = app::kVersion;
    json["os"] = app::kOsName;
    json["arch"] = app::kArch;
    json["apiUrl"] = report.api_url;
    json["apiReachable"] = report.api_reachable;
    // An unreachable API writes an explicit null, so the key is present in every answer.
    json["apiLatencyMs"] = report.api_latency_ms ? nlohmann::ordered_json(*report.api_latency_ms)
                                                 : nlohmann::ordered_json(nullptr);
    json["signedIn"] = report.signed_in;
    json["secureStoreAvailable"] = report.secure_store_available;
    json["updatesConfigured"] = report.updates_configured;
    json["detection"] = report.detection.to_json();
    return json;
}

DiagnosticsProbe diagnostics_probe(platform::CredentialStore& credentials, std::string_view api_base_text,
                                   games::GamesContext& games) {
    DiagnosticsProbe probe;
    // With no entry for this API base, secure_store_available stays false.
    if (const auto entry = session::credential_entry(credentials, api_base_text)) {
        // The value itself is dropped at once; only whether the store answered matters.
        const auto read = entry->read();
        // Any error kind other than missing leaves the flag false.
        probe.secure_store_available =
            read.ok() || read.error().kind == platform::CredentialErrorKind::missing;
    }
    probe.detection = games::scan_games(games.roots, games.files);
    return probe;
}

asio::awaitable<Result<DiagnosticsReport, CommandError>> diagnostics(DiagnosticsContext context) {
    // Taken before the health request, so the latency spans only that request; the token load
    // comes after it and is not counted.
    const auto started = context.now();
    DiagnosticsReport report;
    report.api_url = context.api_base_text;
    // With a config error no request is sent, so api_reachable stays false and api_latency_ms
    // stays empty.
    if (!context.config_error) {
        report.api_reachable = co_await api_answers(context.http(), context.api_base + "/health");
    }
    if (report.api_reachable) {
        // duration_cast truncates: a reply 42.7 ms after the start is reported as 42.
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(context.now() - started);
        report.api_latency_ms = static_cast<std::uint64_t>(elapsed.count());
    }

    asio::thread_pool& blocking = context.games->blocking_pool;
    report.signed_in = (co_await session::load_token(blocking, context.tokens)).has_value();

    // Plain references and a view taken out of the context, which lives in the coroutine frame, so
    // the lambda's captures stay valid until run_blocking resumes.
    platform::CredentialStore& credentials = *context.credentials;
    games::GamesContext& games = *context.games;
    const std::string_view api_base_text = context.api_base_text;
    std::optional<DiagnosticsProbe> probe;
    try {
        auto work = [&credentials, api_base_text, &games] {
            return diagnostics_probe(credentials, api_base_text, games);
        };
        probe = co_await runtime::run_blocking(blocking, std::move(work));
    } catch (...) {
        // A probe that cannot complete fails the command; nothing else does.
    }
    // The optional is empty only when run_blocking threw.
    if (!probe) co_return fail(errors::internal());
    report.secure_store_available = probe->secure_store_available;
    report.detection = std::move(probe->detection);
    report.updates_configured = context.updates_configured;
    co_return report;
}

asio::awaitable<CommandReply> diagnostics_command(AppState& state, CommandArgs) {
    // Any missing store fails the whole command as internal instead of giving a partial report.
    if (!state.tokens || !state.credentials || !state.games) co_return fail(errors::internal());
    DiagnosticsContext context{
        .config_error = net::config_error(),
        .api_base_text = std::string(net::api_base_text()),
        .api_base = std::string(net::api_base()),
        .http = []() -> net::HttpClient& { return net::http_client(); },
        .tokens = state.tokens,
        .credentials = state.credentials,
        .games = &*state.games,
        .updates_configured = updates_configured(),
    };
    auto report = co_await diagnostics(std::move(context));
    if (!report) co_return fail(std::move(report).error());
    co_return to_json(report.value());
}

}  // namespace velka::shell
