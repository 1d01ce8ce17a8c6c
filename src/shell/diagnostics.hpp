#pragma once
// diagnostics: in one answer, what a player or a support person needs to see why the launcher does not
// work. It changes nothing: one unauthenticated health request, a read of the credential store and of
// the game installations.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "games/game_detection.hpp"
#include "games/games_context.hpp"
#include "net/http_client.hpp"
#include "platform/credential_store.hpp"
#include "session/token_store.hpp"
#include "shell/app_state.hpp"
#include "shell/command_args.hpp"
#include "shell/command_reply.hpp"

#include <asio/awaitable.hpp>
#include <asio/thread_pool.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velka::shell {

struct DiagnosticsReport {
    std::string api_url;  // the API base as compiled
    bool api_reachable = false;
    std::optional<std::uint64_t> api_latency_ms;  // only when reachable
    bool signed_in = false;
    bool secure_store_available = false;
    bool updates_configured = false;
    games::GameDetection detection;
};

// {"version", "os", "arch", "apiUrl", "apiReachable", "apiLatencyMs", "signedIn", "secureStoreAvailable",
// "updatesConfigured", "detection"}, in that order.
nlohmann::ordered_json to_json(const DiagnosticsReport& report);

// What diagnostics looks at; the build's values in the command, others in tests.
struct DiagnosticsContext {
    // The "config" error of an invalid build: then no request is sent and the API counts as unreachable.
    std::optional<CommandError> config_error;
    std::string api_base_text;  // reported as it is
    std::string api_base;       // the health request goes to this + "/health"
    std::function<net::HttpClient&()> http;
    std::shared_ptr<session::TokenStore> tokens;
    // The store behind the token store: the probe reads the token's entry directly, without its mutex.
    platform::CredentialStore* credentials = nullptr;
    games::GamesContext* games = nullptr;
    bool updates_configured = false;
    std::function<std::chrono::steady_clock::time_point()> now = [] {
        return std::chrono::steady_clock::now();
    };
};

// The blocking part, run once on the blocking pool: whether the token's credential entry can be read
// (a stored value or "no such entry" both count), then the game detection.
struct DiagnosticsProbe {
    bool secure_store_available = false;
    games::GameDetection detection;
};
DiagnosticsProbe diagnostics_probe(platform::CredentialStore& credentials, std::string_view api_base_text,
                                   games::GamesContext& games);

// The report, or "internal" when the blocking probe cannot complete.
asio::awaitable<Result<DiagnosticsReport, CommandError>> diagnostics(DiagnosticsContext context);

// The command on the build's API base, the shared HTTP client and the application's stores.
asio::awaitable<CommandReply> diagnostics_command(AppState& state, CommandArgs args);

}  // namespace velka::shell
