/*
 * Runs exchange_code against the fake API of SessionFixture. Each case sets a reply for the token
 * path, runs the exchange to the end with run(), and checks the outcome: the access token, a
 * CommandError, or ExchangeCancelled. The tests pin the request, a POST with a JSON body of code,
 * verifier and redirect URI and with no authorization header. They also pin which statuses
 * succeed, which reply shapes give a token, the token and reply size limits, and cancelling before
 * and during the request.
 */
#include "session/code_exchange.hpp"

#include "session_fixture.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace velka::session {
namespace {

using test::Reply;
using testing::SessionFixture;

constexpr const char* kTokenPath = "/v1/oauth/launcher/token";

// The code, verifier and redirect URI are fixed, so the request body can be compared byte for
// byte.
asio::awaitable<ExchangeOutcome> exchange(const SessionServices& services, CancelReceiver& cancel) {
    auto outcome =
        exchange_code(services, "the-code", "the-verifier", "http://127.0.0.1:4321/callback", cancel);
    co_return co_await std::move(outcome);
}

// `{"accessToken":"abc","pad":"xx..."}` padded to exactly `size` bytes.
std::string token_reply_of_size(std::size_t size) {
    const std::string head = R"({"accessToken":"abc","pad":")";
    const std::string tail = R"("})";
    // size must be at least 30, the head's 28 bytes plus the tail's 2.
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

class CodeExchange : public SessionFixture, public ::testing::Test {
  protected:
    CodeExchange() {
        auto [sender, receiver] = runtime::make_one_shot<runtime::Signal>();
        cancel_sender = std::move(sender);
        cancel_receiver = std::move(receiver);
    }

    // Sets the token path's reply, then runs a fresh exchange to completion on the fixture's
    // runtime.
    ExchangeOutcome exchange_with(Reply reply) {
        api().reply(kTokenPath, std::move(reply));
        return run(exchange(services(), cancel_receiver));
    }

    CancelSender cancel_sender;
    CancelReceiver cancel_receiver;
};

void expect_token(const ExchangeOutcome& outcome, std::string_view token) {
    // The failure message shows the error text, or "cancelled" when the outcome is neither a token
    // nor an error.
    ASSERT_TRUE(std::holds_alternative<std::string>(outcome))
        << (std::holds_alternative<CommandError>(outcome) ? std::get<CommandError>(outcome).message()
                                                          : "cancelled");
    EXPECT_EQ(std::get<std::string>(outcome), token);
}

void expect_error(const ExchangeOutcome& outcome, const CommandError& error) {
    ASSERT_TRUE(std::holds_alternative<CommandError>(outcome));
    EXPECT_EQ(std::get<CommandError>(outcome), error);
}

TEST_F(CodeExchange, SendsTheCodeVerifierAndRedirectAndReadsTheToken) {
    expect_token(
        exchange_with(Reply::json(200, R"({"accessToken":"abc","expiresAt":"2030-01-01","n":[1,{}]})")),
        "abc");
    const auto requests = api().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, kTokenPath);
    EXPECT_EQ(requests[0].header("content-type"), "application/json");
    EXPECT_EQ(requests[0].header("authorization"), std::nullopt);
    EXPECT_EQ(
        requests[0].body,
        R"({"code":"the-code","codeVerifier":"the-verifier","redirectUri":"http://127.0.0.1:4321/callback"})");
}

// 201 with a valid body still succeeds, and 204 counts as a bad response. 400, 401, 500 and a 302
// redirect are exchange failures even though the body holds a valid token.
TEST_F(CodeExchange, Statuses) {
    const std::string valid = R"({"accessToken":"abc"})";
    expect_token(exchange_with(Reply::json(201, valid)), "abc");
    expect_error(exchange_with(Reply::text(204)), errors::bad_response());
    for (int status : {400, 401, 500})
        expect_error(exchange_with(Reply::json(status, valid)), errors::exchange_failed());
    expect_error(exchange_with(Reply::redirect(302, "/elsewhere")), errors::exchange_failed());
}

TEST_F(CodeExchange, ReplyShapesAndTokenForms) {
    struct Case {
        std::string body;
        std::optional<std::string> token;  // nullopt: the error below
        CommandError error = errors::bad_response();
    };
    // A one-element array and surrounding white space both give a token. A missing or repeated
    // key, trailing text, a non-string, two elements, a bare string or an empty body are bad
    // responses. A token that is empty, contains white space or a non-ASCII letter, or is longer
    // than kMaxTokenBytes is a bad token.
    const Case cases[] = {
        {R"(["abc"])", "abc"},
        {R"(  {"accessToken":"abc"}  )", "abc"},
        {R"({"token":"abc"})", std::nullopt},
        {R"({"accessToken":"abc","accessToken":"def"})", std::nullopt},
        {R"({"accessToken":"abc"} trailing)", std::nullopt},
        {R"({"accessToken":42})", std::nullopt},
        {R"(["abc","def"])", std::nullopt},
        {R"("abc")", std::nullopt},
        {"", std::nullopt},
        {R"({"accessToken":""})", std::nullopt, errors::bad_response_token()},
        {R"({"accessToken":"a b"})", std::nullopt, errors::bad_response_token()},
        {R"({"accessToken":"a\tb"})", std::nullopt, errors::bad_response_token()},
        {R"({"accessToken":"\u0457"})", std::nullopt, errors::bad_response_token()},
        {R"({"accessToken":")" + std::string(kMaxTokenBytes, 't') + R"("})",
         std::string(kMaxTokenBytes, 't')},
        {R"({"accessToken":")" + std::string(kMaxTokenBytes + 1, 't') + R"("})", std::nullopt,
         errors::bad_response_token()},
        {token_reply_of_size(kMaxTokenReplyBytes), "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        const auto outcome = exchange_with(Reply::json(200, c.body));
        if (c.token) {
            expect_token(outcome, *c.token);
        } else {
            expect_error(outcome, c.error);
        }
    }
}

// The limit holds in three forms: an announced length of 70'000 with the body stalled, so the
// client must refuse before reading it; 70'000 bytes streamed in 4096-byte chunks; and one byte
// over kMaxTokenReplyBytes.
TEST_F(CodeExchange, ReplySizeLimitAnnouncedAndStreamed) {
    expect_error(exchange_with(Reply::json(200, "").announce_length(70'000).then_stall()),
                 errors::bad_response());
    expect_error(exchange_with(Reply::json(200, token_reply_of_size(70'000)).chunked(4096)),
                 errors::bad_response());
    expect_error(exchange_with(Reply::json(200, token_reply_of_size(kMaxTokenReplyBytes + 1))),
                 errors::bad_response());
}

// The reply stalls, so only the cancel sent after the request has arrived can end the exchange.
// The API then sees the client close its connection.
TEST_F(CodeExchange, CancelAbandonsTheRequestInFlight) {
    api().reply(kTokenPath, Reply::stall());
    std::thread canceller([this] {
        if (api().wait_for_requests(1)) cancel_sender.send(runtime::Signal{});
    });
    const auto outcome = run(exchange(services(), cancel_receiver));
    canceller.join();
    EXPECT_TRUE(std::holds_alternative<ExchangeCancelled>(outcome));
    EXPECT_TRUE(api().wait_for_client_closes(1));
}

// A cancel sent before the exchange starts gives ExchangeCancelled, even though the reply would
// stall.
TEST_F(CodeExchange, ACancelSentEarlierEndsItAtOnce) {
    cancel_sender.send(runtime::Signal{});
    EXPECT_TRUE(std::holds_alternative<ExchangeCancelled>(exchange_with(Reply::stall())));
}

}  // namespace
}  // namespace velka::session
