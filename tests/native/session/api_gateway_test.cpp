/*
 * Exercises api_request, which forwards a method, path, optional JSON body and headers to the API
 * server. Its answer is an object with "status" and "json", plus "retryAfter" or "sessionEnded"
 * when they apply. The fixture's scripted server records every request, so tests check what was
 * actually sent: only the stored token, a supported locale and a JSON content type. Other tests
 * cover refusal before any store or network use, size limits in both directions, parsing of bodies
 * by status, Retry-After conversion, redirects, 401 handling against the token store, tokens with
 * control characters, and an unreachable server.
 */
#include "session/api_gateway.hpp"

#include "session_fixture.hpp"

#include <gtest/gtest.h>

#include <asio/ip/tcp.hpp>

#include <chrono>
#include <string>

namespace velka::session {
namespace {

using platform::CredentialErrorKind;
using platform::MemoryCredentialStore;
using test::Reply;
using testing::SessionFixture;

using Answer = Result<nlohmann::ordered_json, CommandError>;
using Headers = std::map<std::string, std::string>;

class ApiGateway : public SessionFixture, public ::testing::Test {
  protected:
    // Calls api_request with the fixture's services and token store, moving every argument in.
    Answer request(std::string method, std::string path, std::optional<nlohmann::json> body = std::nullopt,
                   std::optional<Headers> headers = std::nullopt) {
        return run(api_request(services(), tokens(), std::move(method), std::move(path), std::move(body),
                               std::move(headers)));
    }
};

// A JSON text value whose serialisation is exactly `bytes` long.
nlohmann::json json_text_of_size(std::size_t bytes) {
    // Dumping a JSON string adds two quotes, so bytes - 2 characters dump to exactly bytes. For
    // example, 5 gives "xxx" in quotes, 5 bytes. bytes below 2 would wrap the unsigned
    // subtraction.
    return nlohmann::json(std::string(bytes - 2, 'x'));
}

std::string nested_arrays(std::size_t depth) {
    // Depth 3 gives "[[[]]]", an array nested three deep, for the parser's depth limit.
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(ApiGateway, SendsTheTokenTheLocaleAndTheBodyAndNothingElseOfTheInterface) {
    store_token("t1");
    api().reply("/v1/me", Reply::json(200, R"({"id":1,"name":"Ada"})"));
    // The caller's Authorization and Cookie are expected to be dropped. The forged bearer is
    // replaced by the stored token, and only the locale header passes through.
    const auto answer =
        request("PATCH", "/v1/me", nlohmann::json{{"name", "Ada"}},
                Headers{{"Authorization", "Bearer forged"}, {"X-LOCALE", "en"}, {"Cookie", "c=1"}});
    ASSERT_TRUE(answer) << answer.error().code();
    // The answer wraps the status and the parsed reply, with keys in that order.
    EXPECT_EQ(answer->dump(), R"({"status":200,"json":{"id":1,"name":"Ada"}})");

    const auto requests = api().requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.method, "PATCH");
    EXPECT_EQ(sent.target, "/v1/me");
    EXPECT_EQ(sent.header("authorization"), "Bearer t1");
    EXPECT_EQ(sent.header("x-locale"), "en");
    EXPECT_EQ(sent.header("cookie"), std::nullopt);
    EXPECT_EQ(sent.header("content-type"), "application/json");
    EXPECT_EQ(sent.body, R"({"name":"Ada"})");
}

TEST_F(ApiGateway, LocaleHeaderOnlyForASupportedLocaleAndNoTokenWithoutOne) {
    api().reply("/v1/news?page=2", Reply::json(200, "[]"));
    struct Case {
        std::optional<Headers> headers;
        std::optional<std::string> locale;
    };
    // Only a lowercase supported value is forwarded: "de" and uppercase "EN" are dropped. The
    // header name matches in any case, but a longer name does not match. Headers that are empty or
    // absent send no locale.
    const Case cases[] = {
        {Headers{{"x-locale", "de"}}, std::nullopt},
        {Headers{{"x-locale", "EN"}}, std::nullopt},
        {Headers{{"x-locale", "es"}}, "es"},
        {Headers{{"X-Locale", "uk"}}, "uk"},
        {Headers{{"x-locale-x", "en"}}, std::nullopt},
        {Headers{}, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(request("GET", "/v1/news?page=2", std::nullopt, c.headers));
        const auto sent = api().requests().back();
        EXPECT_EQ(sent.header("x-locale"), c.locale);
        // No token is stored and no body is given here, so neither authorization nor content-type
        // may appear.
        EXPECT_EQ(sent.header("authorization"), std::nullopt);
        EXPECT_EQ(sent.header("content-type"), std::nullopt);
        EXPECT_EQ(sent.target, "/v1/news?page=2");
    }
}

TEST_F(ApiGateway, RefusedRequestsSendNothingAndLeaveTheStoreAlone) {
    store_token("t1");
    struct Case {
        std::string method;
        std::string path;
        std::optional<nlohmann::json> body;
        CommandError error;
    };
    // A lowercase method, a query on a route without one, and a dot segment are each refused with
    // the error the route check gives.
    const Case cases[] = {
        {"get", "/v1/me", std::nullopt, errors::bad_method()},
        {"GET", "/v1/me?x=1", std::nullopt, errors::bad_path_request()},
        {"GET", "/v1/../health", std::nullopt, errors::bad_path_request()},
    };
    for (const Case& c : cases) {
        const auto answer = request(c.method, c.path, c.body);
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error(), c.error);
    }
    // Empty counts mean the store was never read, so refusal happens before the token is loaded.
    EXPECT_EQ(store().counts(), MemoryCredentialStore::Counts{});
    EXPECT_TRUE(api().requests().empty());
}

TEST_F(ApiGateway, AnInvalidBuildConfigurationIsAnsweredFirst) {
    // The config error wins even though "get" would also be a bad method, so it is checked first.
    services().endpoints.config_error = errors::config("VELKA_API_URL must use https");
    const auto answer = request("get", "/nonsense");
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), errors::config("VELKA_API_URL must use https"));
    EXPECT_EQ(store().counts(), MemoryCredentialStore::Counts{});
}

TEST_F(ApiGateway, RequestBodyLimit) {
    api().set_handler(
        [](const test::RecordedRequest& r) { return Reply::json(200, std::to_string(r.body.size())); });
    // At the limit the body is sent and the server echoes its size. One byte more is refused
    // locally, so the server still holds only the first request.
    const auto at_limit = request("POST", "/v1/checkout", json_text_of_size(kMaxApiRequestBodyBytes));
    ASSERT_TRUE(at_limit);
    EXPECT_EQ((*at_limit)["json"], kMaxApiRequestBodyBytes);

    const auto over = request("POST", "/v1/checkout", json_text_of_size(kMaxApiRequestBodyBytes + 1));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), errors::request_too_large());
    EXPECT_EQ(api().requests().size(), 1u);
}

TEST_F(ApiGateway, ReplyBodyLimitAnnouncedAndStreamed) {
    // at_limit dumps to exactly kMaxApiReplyBytes and over_limit to one byte more, by the same
    // two-quote rule.
    const std::string at_limit = nlohmann::json(std::string(kMaxApiReplyBytes - 2, 'y')).dump();
    const std::string over_limit = nlohmann::json(std::string(kMaxApiReplyBytes - 1, 'y')).dump();
    api().reply("/v1/products", Reply::json(200, at_limit));
    api().reply("/v1/products/chunked", Reply::json(200, at_limit).chunked(64 * 1024));
    // The announced length is over the limit and the body then stalls, so this refusal must come
    // from the length header, not from reading.
    api().reply("/v1/products/announced",
                Reply::json(200, "").announce_length(kMaxApiReplyBytes + 1).then_stall());
    // Chunked, with no length given, so the limit has to be applied while the body is read.
    api().reply("/v1/products/streamed", Reply::json(200, over_limit).chunked(64 * 1024));

    for (const char* path : {"/v1/products", "/v1/products/chunked"}) {
        const auto answer = request("GET", path);
        ASSERT_TRUE(answer) << path;
        // The string inside is two bytes shorter than the limit, because its quotes are counted in
        // the reply.
        EXPECT_EQ((*answer)["json"].get<std::string>().size(), kMaxApiReplyBytes - 2);
    }
    for (const char* path : {"/v1/products/announced", "/v1/products/streamed"}) {
        const auto answer = request("GET", path);
        ASSERT_FALSE(answer) << path;
        EXPECT_EQ(answer.error(), errors::response_too_large()) << path;
    }
}

TEST_F(ApiGateway, BodiesAreJsonNullOrAnErrorByStatus) {
    struct Case {
        const char* path;
        Reply reply;
        std::optional<std::string> answer;  // nullopt: bad_response
    };
    const std::string html = "<html><body>Bad gateway</body></html>";
    // An empty body gives null. A non-JSON body is null under 500 but bad_response under 200. Key
    // order is kept. Depth 128 parses and 129 is refused on success but ignored under 503.
    // Trailing text after the JSON is refused.
    const Case cases[] = {
        {"/v1/me/orders/204", Reply::text(204), R"({"status":204,"json":null})"},
        {"/v1/me/orders/200empty", Reply::json(200, ""), R"({"status":200,"json":null})"},
        {"/v1/me/orders/500html", Reply::text(500, html), R"({"status":500,"json":null})"},
        {"/v1/me/orders/200html", Reply::text(200, html), std::nullopt},
        {"/v1/me/orders/404json", Reply::json(404, R"({"error":{"code":"not_found","message":"Немає"}})"),
         R"({"status":404,"json":{"error":{"code":"not_found","message":"Немає"}}})"},
        {"/v1/me/orders/order", Reply::json(200, R"({"b":1,"a":2})"),
         R"({"status":200,"json":{"b":1,"a":2}})"},
        {"/v1/me/orders/deep128", Reply::json(200, nested_arrays(128)),
         R"({"status":200,"json":)" + nested_arrays(128) + "}"},
        {"/v1/me/orders/deep129", Reply::json(200, nested_arrays(129)), std::nullopt},
        {"/v1/me/orders/deep129err", Reply::json(503, nested_arrays(129)), R"({"status":503,"json":null})"},
        {"/v1/me/orders/trailing", Reply::json(200, R"({"a":1} x)"), std::nullopt},
    };
    for (const Case& c : cases) {
        api().reply(c.path, c.reply);
        const auto answer = request("GET", c.path);
        if (c.answer) {
            ASSERT_TRUE(answer) << c.path << " " << answer.error().code();
            EXPECT_EQ(answer->dump(), *c.answer) << c.path;
        } else {
            ASSERT_FALSE(answer) << c.path;
            EXPECT_EQ(answer.error(), errors::bad_response()) << c.path;
        }
    }
}

TEST_F(ApiGateway, ABusyReplysRetryAfterIsPassedOnInSeconds) {
    using namespace std::chrono;
    // Sun, 06 Nov 1994 08:49:00 GMT
    const system_clock::time_point now = sys_days{year{1994} / November / 6} + hours{8} + minutes{49};
    // A fixed wall clock lets HTTP dates be counted as seconds from it.
    services().wall_clock = [now] { return now; };
    struct Case {
        int status;
        std::optional<std::string> retry_after;  // the header, when sent
        std::optional<int> answered;             // "retryAfter", when present
    };
    // Numbers are capped at 3600, even when they overflow any integer. Signs, fractions, units and
    // words are dropped. The three HTTP date forms count from now: 37 seconds later gives 37, a
    // past date gives 0, and a day later is capped at 3600. Hour 24, a 31st of November and "UTC"
    // are refused. Only 429 and 503 carry the field.
    const Case cases[] = {
        {429, "120", 120},
        {503, "7", 7},
        {429, "0", 0},
        {429, "3600", 3600},
        {429, "3601", 3600},
        {503, "184467440737095516160000", 3600},
        {429, "-5", std::nullopt},
        {429, "+5", std::nullopt},
        {429, "1.5", std::nullopt},
        {429, "5 s", std::nullopt},
        {429, "soon", std::nullopt},
        {429, "Sun, 06 Nov 1994 08:49:37 GMT", 37},
        {503, "Sunday, 06-Nov-94 08:50:00 GMT", 60},
        {429, "Sun Nov  6 08:49:37 1994", 37},
        {429, "Sun, 06 Nov 1994 08:00:00 GMT", 0},
        {429, "Mon, 07 Nov 1994 08:49:00 GMT", 3600},
        {429, "Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {429, "Sun, 31 Nov 1994 08:49:37 GMT", std::nullopt},
        {429, "Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {429, std::nullopt, std::nullopt},
        {200, "120", std::nullopt},
        {500, "120", std::nullopt},
        {401, "120", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.retry_after.value_or("(none)"));
        auto reply = Reply::json(c.status, "");
        if (c.retry_after) reply.header("Retry-After", *c.retry_after);
        api().reply("/v1/me/orders/7", reply);
        const auto answer = request("GET", "/v1/me/orders/7");
        ASSERT_TRUE(answer) << answer.error().code();
        std::string expected = R"({"status":)" + std::to_string(c.status) + R"(,"json":null)";
        if (c.answered) expected += R"(,"retryAfter":)" + std::to_string(*c.answered);
        EXPECT_EQ(answer->dump(), expected + "}");
    }

    // Without a clock a date cannot be counted from; a number still can.
    services().wall_clock = nullptr;
    api().reply("/v1/me/orders/7",
                Reply::json(503, "").header("Retry-After", "Sun, 06 Nov 1994 08:49:37 GMT"));
    // With no clock, the date is dropped, while the number below is still passed on.
    EXPECT_EQ(request("GET", "/v1/me/orders/7")->dump(), R"({"status":503,"json":null})");
    api().reply("/v1/me/orders/7", Reply::json(503, "").header("Retry-After", "30"));
    EXPECT_EQ(request("GET", "/v1/me/orders/7")->dump(), R"({"status":503,"json":null,"retryAfter":30})");
}

TEST_F(ApiGateway, RedirectsAreAnsweredNotFollowed) {
    // The 302 is returned as is; the single recorded request shows the Location was not followed.
    api().reply("/v1/me", Reply::redirect(302, "/v1/platform"));
    const auto answer = request("GET", "/v1/me");
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["status"], 302);
    EXPECT_EQ(api().requests().size(), 1u);
}

TEST_F(ApiGateway, Unauthorised) {
    const auto unauthorised = Reply::json(401, R"({"error":{"code":"unauthorized","message":"x"}})");
    api().reply("/v1/me", unauthorised);

    // Without a token: nothing to end, and the store is not touched beyond the load.
    auto answer = request("GET", "/v1/me");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->dump(), R"({"status":401,"json":{"error":{"code":"unauthorized","message":"x"}}})");
    // With no token there is nothing to end, so the store has no remove and the answer has no
    // sessionEnded.
    EXPECT_EQ(store().counts().removes, 0);

    // With the stored token: the session ends here too.
    ASSERT_TRUE(tokens()->save("t1"));
    answer = request("GET", "/v1/me");
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["sessionEnded"], true);
    // The first and last occurrences are at the same place, so "sessionEnded" appears exactly once
    // in the dump.
    EXPECT_EQ(answer->dump().find("sessionEnded"), answer->dump().rfind("sessionEnded"));
    EXPECT_EQ(stored_token(), std::nullopt);
    EXPECT_EQ(tokens()->load(), std::nullopt);
}

TEST_F(ApiGateway, UnauthorisedAfterANewSignInKeepsTheNewToken) {
    ASSERT_TRUE(tokens()->save("old"));
    auto tokens_during_request = tokens();
    // While the request is out, a sign-in stores another token.
    api().set_handler([tokens_during_request](const test::RecordedRequest&) {
        EXPECT_TRUE(tokens_during_request->save("new"));
        return Reply::json(401, "{}");
    });
    const auto answer = request("GET", "/v1/me");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->dump(), R"({"status":401,"json":{}})");
    EXPECT_EQ(stored_token(), "new");
}

TEST_F(ApiGateway, UnauthorisedWhenTheStoreCannotDelete) {
    ASSERT_TRUE(tokens()->save("t1"));
    // Removal fails. The 401 becomes keyring_end_session and the old token stays stored.
    store().fail_calls(MemoryCredentialStore::Call::remove, CredentialErrorKind::inaccessible);
    api().reply("/v1/me", Reply::json(401, "{}"));
    const auto answer = request("GET", "/v1/me");
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), errors::keyring_end_session());
    EXPECT_EQ(stored_token(), "t1");
}

TEST_F(ApiGateway, ATokenWithControlCharactersIsNeverSentAsAHeader) {
    // CR/LF, another control byte and DEL. Each token is loaded from a fresh store, and each load
    // is refused as bad_request before anything reaches the server.
    for (const char* token : {"t1\r\nX-Injected: 1", "t1\n", "t\x01", "t\x7f"}) {
        MemoryCredentialStore fresh_store;
        auto fresh_tokens = std::make_shared<TokenStore>(fresh_store, api().origin());
        fresh_store.put(credential(), token);
        const auto answer =
            run(api_request(services(), fresh_tokens, "GET", "/v1/me", std::nullopt, std::nullopt));
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error(), errors::bad_request());
    }
    EXPECT_TRUE(api().requests().empty());
}

TEST_F(ApiGateway, NoServerIsANetworkError) {
    // A port that was just free on loopback: connecting is refused.
    asio::io_context io;
    // Port 0 asks the system for a free loopback port. Closing the acceptor leaves nothing
    // listening there, so connecting is refused and reported as errors::network.
    asio::ip::tcp::acceptor probe(io, {asio::ip::address_v4::loopback(), 0});
    const auto port = probe.local_endpoint().port();
    probe.close();
    services().endpoints =
        ServiceEndpoints::valid("http://127.0.0.1:" + std::to_string(port), api().origin());
    const auto answer = request("GET", "/v1/me");
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), errors::network());
}

}  // namespace
}  // namespace velka::session
