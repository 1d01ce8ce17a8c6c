// A request whose connection dies before the reply: how often it reaches the server, and what the caller
// hears. libcurl repeats a request on its own when a pooled connection dies before the first reply byte,
// and goes on to the next pooled connection each time, though the server may have acted on every copy.
#include "http_test_helpers.hpp"

#include <asio/experimental/awaitable_operators.hpp>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace velka::net {
namespace {

using namespace std::chrono_literals;
using namespace asio::experimental::awaitable_operators;
using namespace testing;
using test::Reply;
using test::TestHttpServer;

// Three requests at once, each reply slow enough to keep the others from reusing its connection: the
// pool then holds three live, idle connections.
asio::awaitable<std::size_t> fill_pool(HttpClient& client, const TestHttpServer& server) {
    const auto [a, b, c] =
        co_await (fetch(client, get(server.url("/warm/1"))) && fetch(client, get(server.url("/warm/2"))) &&
                  fetch(client, get(server.url("/warm/3"))));
    co_return static_cast<std::size_t>(a.status == 200) + (b.status == 200) + (c.status == 200);
}

TEST(HttpResend, ARequestThatWasWrittenIsNeverSentAgainWhateverItsMethod) {
    struct Case {
        std::string method;
        bool with_body;
    };
    const std::vector<Case> cases = {
        {"POST", true},    {"POST", false}, {"PATCH", true}, {"PUT", true},
        {"DELETE", false}, {"GET", false},  {"HEAD", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + (c.with_body ? " with a body" : ""));
        runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
        TestHttpServer server;
        // Read, then the connection closed without a byte of reply: whether the request was acted on is
        // unknown to the client.
        server.reply("/write", Reply::hang_up());
        server.set_handler(
            [](const test::RecordedRequest&) { return Reply::text(200, "warm").trickle(1, 20ms); });
        const auto client = make_client();

        ASSERT_EQ(run_on(rt, fill_pool(*client, server)), 3u);
        ASSERT_EQ(server.connections(), 3u);

        HttpRequest request = get(server.url("/write"));
        request.method = c.method;
        if (c.with_body) request.body = HttpBody::json(R"({"item":1})");
        const auto fetched = run_on(rt, fetch(*client, std::move(request)));

        ASSERT_TRUE(fetched.send_error) << "status " << fetched.status;
        EXPECT_EQ(fetched.send_error->kind(), TransportErrorKind::sending_request);
        EXPECT_EQ(map_transport_error(*fetched.send_error), errors::network());
        std::size_t arrivals = 0;
        for (const auto& recorded : server.requests()) {
            if (recorded.target == "/write") {
                EXPECT_EQ(recorded.method, c.method);
                ++arrivals;
            }
        }
        EXPECT_EQ(arrivals, 1u);
    }
}

TEST(HttpResend, ARequestSentOnlyOnceStillGetsItsReplyAfterThePoolWasFilled) {
    runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
    TestHttpServer server;
    server.set_handler([](const test::RecordedRequest& r) {
        return r.method == "GET" ? Reply::text(200, "warm").trickle(1, 20ms) : Reply::json(201, "{}");
    });
    const auto client = make_client();
    ASSERT_EQ(run_on(rt, fill_pool(*client, server)), 3u);

    HttpRequest request = get(server.url("/v1/checkout"));
    request.method = "POST";
    request.body = HttpBody::json("{}");
    const auto fetched = run_on(rt, fetch(*client, std::move(request)));
    EXPECT_EQ(fetched.status, 201);
    ASSERT_TRUE(server.wait_for_requests(4));
    // On a connection of its own: none of the pooled ones can have been closed under it.
    EXPECT_EQ(server.requests().back().connection, 4u);
    // What may be repeated still takes a pooled connection.
    EXPECT_EQ(run_on(rt, fetch(*client, get(server.url("/again")))).status, 200);
    EXPECT_EQ(server.connections(), 4u);
}

}  // namespace
}  // namespace velka::net
