/*
 * Tests the diagnostics coroutine against a local test HTTP server, an in-memory credential store
 * and a machine with no games. Each test builds a DiagnosticsContext aimed at the server's origin,
 * runs diagnostics to completion on the fixture's runtime by blocking on a future, and inspects
 * the report. The report covers whether the health request reached the API and how long it took,
 * whether a session token and the credential store are available, and the report's JSON form. A
 * failure in the game-detection step fails the whole run.
 */
#include "shell/diagnostics.hpp"

#include "core/app_constants.hpp"
#include "platform/fake/memory_credential_store.hpp"
#include "runtime/runtime.hpp"
#include "session/credential_entry.hpp"
#include "support/test_http_server.hpp"

#include <gtest/gtest.h>
#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace velka::shell {
namespace {

using test::Reply;

// A machine without Steam or Minecraft; optionally one whose game lookup throws.
class NoGames final : public platform::GameRoots, public platform::FileAccess {
  public:
    // With throws set, steam_root_candidates throws instead of returning no candidates; the last
    // test uses this to make detection fail.
    explicit NoGames(bool throws = false) : throws_(throws) {}
    platform::PathStyle path_style() const override { return platform::PathStyle::windows; }
    std::vector<std::string> steam_root_candidates() override {
        if (throws_) throw std::runtime_error("registry exploded");
        return {};
    }
    std::optional<std::string> minecraft_folder() override { return std::nullopt; }
    bool is_directory(const std::string&) override { return false; }
    bool is_file(const std::string&) override { return false; }
    std::optional<std::string> read_file(const std::string&, std::size_t) override { return std::nullopt; }

  private:
    bool throws_;
};

class Diagnostics : public ::testing::Test {
  protected:
    Diagnostics() {
        net::HttpClientSettings settings;
        settings.user_agent = "diagnostics-test";
        settings.total_timeout = std::chrono::milliseconds(500);
        settings.environment = nullptr;  // no proxy of the machine running the tests
        client_ = net::HttpClient::create(std::move(settings)).value();
    }
    // Stops the runtime in the destructor body, which runs before any member is destroyed.
    ~Diagnostics() override { runtime_.stop(); }

    DiagnosticsContext context(std::optional<CommandError> config_error = std::nullopt) {
        return context_with(credentials_, std::move(config_error));
    }
    // Both the token store and the credentials field use the given store, so a test controls what
    // either of them reads.
    DiagnosticsContext context_with(platform::MemoryCredentialStore& credentials,
                                    std::optional<CommandError> config_error = std::nullopt) {
        return DiagnosticsContext{
            .config_error = std::move(config_error),
            .api_base_text = server_.origin(),
            .api_base = server_.origin(),
            .http = [this]() -> net::HttpClient& { return *client_; },
            .tokens = std::make_shared<session::TokenStore>(credentials, server_.origin()),
            .credentials = &credentials,
            .games = &games_,
            .updates_configured = true,
        };
    }

    // Runs the coroutine on the runtime and blocks until it finishes, and get() rethrows anything
    // the coroutine throws. keep writes the result into the optional here, which is filled by the
    // time get() returns.
    Result<DiagnosticsReport, CommandError> run(DiagnosticsContext context) {
        std::optional<Result<DiagnosticsReport, CommandError>> result;
        asio::co_spawn(runtime_.executor(), keep(std::move(context), &result), asio::use_future).get();
        return std::move(*result);
    }

    static asio::awaitable<void> keep(DiagnosticsContext context,
                                      std::optional<Result<DiagnosticsReport, CommandError>>* result) {
        result->emplace(co_await diagnostics(std::move(context)));
    }

    void store_token(platform::MemoryCredentialStore& credentials, std::string token) {
        // Stores the token under the entry name derived for this server's origin, which is where
        // the token store looks.
        credentials.put(session::credential_entry(credentials, server_.origin())->name(), std::move(token));
    }

    test::TestHttpServer server_;
    std::unique_ptr<net::HttpClient> client_;
    platform::MemoryCredentialStore credentials_;
    NoGames roots_;
    // runtime_ is declared before games_, so its blocking pool already exists when games_ is built
    // from it.
    runtime::Runtime runtime_{{.workers = 2, .blocking_threads = 2}};
    games::GamesContext games_{runtime_.blocking_pool(), roots_, roots_};
};

TEST_F(Diagnostics, OnlyASuccessStatusOfTheHealthRequestCountsAsReachable) {
    // Only statuses 200 to 299 count as reachable. 301 is answered with a redirect that must not
    // be followed. Latency is reported only when the API is reachable.
    for (const int status : {200, 204, 299, 301, 404, 503}) {
        SCOPED_TRACE(status);
        server_.reply("/health", status == 301 ? Reply::redirect(301, "/health-moved") : Reply::text(status));
        const auto report = run(context());
        ASSERT_TRUE(report.ok());
        const bool success = status >= 200 && status <= 299;
        EXPECT_EQ(report->api_reachable, success);
        EXPECT_EQ(report->api_latency_ms.has_value(), success);
    }
    // One plain GET per run, nothing of its own attached, and the redirect was not followed.
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 6u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/health");
        EXPECT_FALSE(request.header("authorization").has_value());
    }
}

TEST_F(Diagnostics, AnApiThatDoesNotAnswerInTimeIsUnreachable) {
    // The server never answers, so the 500 ms total timeout set in the constructor ends the
    // request.
    server_.reply("/health", Reply::stall());
    const auto report = run(context());
    ASSERT_TRUE(report.ok());
    EXPECT_FALSE(report->api_reachable);
    EXPECT_FALSE(report->api_latency_ms.has_value());
}

TEST_F(Diagnostics, LatencyIsTheWholeMillisecondsUntilTheReplyHead) {
    server_.reply("/health", Reply::text(200));
    auto timed = context();
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    auto calls = std::make_shared<int>(0);
    // The first clock reading is the start and every later one is 1,999,900 microseconds on, that
    // is 1999.9 ms, which the report truncates to 1999. The counter is shared because the lambda
    // is copied into the context.
    timed.now = [start, calls] {
        return (*calls)++ == 0 ? start : start + std::chrono::microseconds(1'999'900);
    };
    const auto report = run(std::move(timed));
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report->api_latency_ms, 1999u);
}

TEST_F(Diagnostics, AnInvalidBuildConfigurationSendsNothingAndStillReports) {
    // A configuration error skips the health request entirely, yet the run still succeeds and
    // reports the API as unreachable.
    const auto report = run(context(errors::config("VELKA_API_URL must use https")));
    ASSERT_TRUE(report.ok());
    EXPECT_FALSE(report->api_reachable);
    EXPECT_FALSE(report->api_latency_ms.has_value());
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(Diagnostics, TheCredentialStoreIsReadForTheSessionAndForItsAvailability) {
    server_.reply("/health", Reply::text(200));
    struct Case {
        std::string label;
        std::optional<std::string> token;
        std::optional<platform::CredentialErrorKind> read_failure;
        bool signed_in;
        bool available;
    };
    // A failing read, from a locked or failing store, hides even a stored token and marks the
    // store unavailable. An absent entry only means signed out.
    const std::vector<Case> cases = {
        {"token stored", "tok_123", std::nullopt, true, true},
        {"no entry", std::nullopt, std::nullopt, false, true},
        {"store locked", "tok_123", platform::CredentialErrorKind::inaccessible, false, false},
        {"store failing", std::nullopt, platform::CredentialErrorKind::failure, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        platform::MemoryCredentialStore credentials;
        if (c.token) store_token(credentials, *c.token);
        credentials.fail_calls(platform::MemoryCredentialStore::Call::read, c.read_failure);
        const auto report = run(context_with(credentials));
        ASSERT_TRUE(report.ok());
        EXPECT_EQ(report->signed_in, c.signed_in);
        EXPECT_EQ(report->secure_store_available, c.available);
        // Both reads happen: the token store's, and the probe's own.
        EXPECT_EQ(credentials.counts().reads, 2);
        EXPECT_EQ(credentials.counts().writes + credentials.counts().removes, 0);
    }
}

TEST_F(Diagnostics, TheReportKeepsItsKeyOrderAndNeverCarriesTheToken) {
    server_.reply("/health", Reply::text(204));
    store_token(credentials_, "tok_secret_value");
    const auto report = run(context());
    ASSERT_TRUE(report.ok());
    auto json = to_json(*report);
    ASSERT_TRUE(json["apiLatencyMs"].is_number_unsigned());
    // Latency varies from run to run, so it is pinned to 143 before the exact text is compared.
    json["apiLatencyMs"] = 143;
    // The keys come in a fixed order, with detection's own JSON last.
    EXPECT_EQ(json.dump(),
              R"({"version":"0.1.3","os":")" + std::string(app::kOsName) + R"(","arch":")" +
                  std::string(app::kArch) + R"(","apiUrl":")" + server_.origin() +
                  R"(","apiReachable":true,"apiLatencyMs":143,"signedIn":true,"secureStoreAvailable":true,)"
                  R"("updatesConfigured":true,"detection":)" +
                  report->detection.to_json().dump() + "}");
    EXPECT_EQ(json.dump().find("tok_secret_value"), std::string::npos);
}

TEST_F(Diagnostics, AProbeThatCannotCompleteIsInternal) {
    // A throwing Steam lookup fails the whole run with errors::internal() instead of yielding a
    // partial report.
    NoGames throwing(true);
    games::GamesContext games{runtime_.blocking_pool(), throwing, throwing};
    auto failing = context();
    failing.games = &games;
    const auto report = run(std::move(failing));
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(report.error(), errors::internal());
}

}  // namespace
}  // namespace velka::shell
