// A request whose connection dies before the reply: how often it reaches the server, and what the caller
// hears. A pooled connection that the server closes just as a request goes out on it (the keep-alive race)
// costs an idempotent request one more sending on a fresh connection; nothing else is ever sent again.
#include "cut_reply_server.hpp"
#include "http_test_helpers.hpp"
#include "net/curl_request_options.hpp"

#include <asio/experimental/awaitable_operators.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

struct MethodCase {
    std::string method;
    bool with_body;
};

const std::vector<MethodCase> kMethods = {
    {"GET", false}, {"HEAD", false}, {"PUT", true},   {"DELETE", false},
    {"POST", true}, {"POST", false}, {"PATCH", true},
};

HttpRequest request_for(const MethodCase& c, std::string url) {
    HttpRequest request = get(std::move(url));
    request.method = c.method;
    if (c.with_body) request.body = HttpBody::json(R"({"item":1})");
    return request;
}

std::string name_of(const MethodCase& c) {
    return c.method + (c.with_body ? " with a body" : "");
}

// The arrivals of one target, in order.
std::vector<test::RecordedRequest> arrivals(const TestHttpServer& server, const std::string& target) {
    std::vector<test::RecordedRequest> found;
    for (const auto& recorded : server.requests()) {
        if (recorded.target == target) found.push_back(recorded);
    }
    return found;
}

// A server that keeps each connection alive after its first reply and, when the next request comes on
// it, reads that request and closes the connection without a byte: as a server does whose idle time-out
// ends just as the request arrives (or that drops the request after working on it for `hang_up_after`).
// `answer` gives each connection's first reply.
void close_kept_alive_connections(
    TestHttpServer& server,
    std::function<Reply(const test::RecordedRequest&)> answer =
        [](const test::RecordedRequest&) { return Reply::text(200, "answered"); },
    std::chrono::milliseconds hang_up_after = {}) {
    struct Seen {
        std::mutex mutex;
        std::map<std::size_t, int> requests;  // by connection
    };
    server.set_handler(
        [seen = std::make_shared<Seen>(), answer, hang_up_after](const test::RecordedRequest& r) {
            std::lock_guard lock(seen->mutex);
            if (seen->requests[r.connection]++ > 0) return Reply::hang_up(hang_up_after);
            return answer(r);
        });
}

TEST(HttpResend, AfterTheKeepAliveRaceOnlyIdempotentRequestsGoOutAgainOnAFreshConnection) {
    for (const auto& c : kMethods) {
        SCOPED_TRACE(name_of(c));
        runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
        TestHttpServer server;
        close_kept_alive_connections(server);
        const auto client = make_client();
        ASSERT_EQ(run_on(rt, fetch(*client, get(server.url("/warm")))).status, 200);

        const auto fetched = run_on(rt, fetch(*client, request_for(c, server.url("/race"))));

        EXPECT_EQ(fetched.status, 200);
        EXPECT_FALSE(fetched.send_error) << fetched.send_error->detail();
        const auto seen = arrivals(server, "/race");
        if (is_idempotent(c.method)) {
            // Once on the kept-alive connection, closed under it, and once more on a connection of its own.
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[0].connection, 1u);
            EXPECT_GT(seen[1].connection, 1u);
        } else {
            // Never on a pooled connection, so never caught by the race.
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_GT(seen[0].connection, 1u);
        }
        for (const auto& arrival : seen) EXPECT_EQ(arrival.method, c.method);
    }
}

TEST(HttpResend, TheSecondSendingHasOnlyTheTimeTheFirstLeft) {
    // With one pooled connection libcurl's own repeat goes out on a new one; with several it would take
    // the next pooled one, and the client sends the request again itself. The pooled connection closes
    // at once, or late, when most of the request's time is spent; the second sending is never answered.
    // The time is the client's time-out or the caller's deadline; either runs from the first sending.
    struct Case {
        const char* name;
        bool several;
        std::chrono::milliseconds hang_up_after;
        bool callers_deadline;
        std::chrono::milliseconds limit;
    };
    const std::vector<Case> cases = {
        {"one pooled connection, closed at once, caller's deadline", false, 0ms, true, 300ms},
        {"several pooled connections, closed at once, caller's deadline", true, 0ms, true, 300ms},
        {"one pooled connection, closed late, client's time-out", false, 1000ms, false, 1500ms},
        {"one pooled connection, closed late, caller's deadline", false, 1000ms, true, 1500ms},
        {"several pooled connections, closed late, client's time-out", true, 1000ms, false, 1500ms},
        {"several pooled connections, closed late, caller's deadline", true, 1000ms, true, 1500ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
        TestHttpServer server;
        close_kept_alive_connections(
            server,
            [](const test::RecordedRequest& r) {
                return r.target == "/race" ? Reply::stall() : Reply::text(200, "warm").trickle(1, 20ms);
            },
            c.hang_up_after);
        auto settings = test_settings();
        if (!c.callers_deadline) settings.total_timeout = c.limit;
        const auto client = make_client(std::move(settings));
        if (c.several) {
            ASSERT_EQ(run_on(rt, fill_pool(*client, server)), 3u);
        } else {
            ASSERT_EQ(run_on(rt, fetch(*client, get(server.url("/warm")))).status, 200);
        }

        HttpRequest request = get(server.url("/race"));
        const auto start = std::chrono::steady_clock::now();
        if (c.callers_deadline) request.deadline = start + c.limit;
        // A fresh 20 s for the second sending would outlast the test's wait and fail it; a fresh limit
        // shows in the time taken.
        const auto fetched = run_on(rt, fetch(*client, std::move(request)));
        const auto took = std::chrono::steady_clock::now() - start;

        ASSERT_TRUE(fetched.send_error);
        EXPECT_TRUE(fetched.send_error->timed_out()) << fetched.send_error->detail();
        EXPECT_EQ(map_transport_error(*fetched.send_error), errors::network());
        EXPECT_EQ(arrivals(server, "/race").size(), 2u);
        // It ends at its limit, where a fresh time-out for the second sending would end a late close's at
        // hang_up_after + limit, 2.5 s; the bound leaves 0.7 s to spare for a busy machine.
        EXPECT_LT(took, c.limit + 700ms);
    }
}

TEST(HttpResend, AServerThatClosesEveryConnectionGetsARequestAtMostTwice) {
    for (const auto& c : kMethods) {
        SCOPED_TRACE(name_of(c));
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

        const auto fetched = run_on(rt, fetch(*client, request_for(c, server.url("/write"))));

        ASSERT_TRUE(fetched.send_error) << "status " << fetched.status;
        EXPECT_EQ(fetched.send_error->kind(), TransportErrorKind::sending_request);
        EXPECT_EQ(map_transport_error(*fetched.send_error), errors::network());
        const auto seen = arrivals(server, "/write");
        // An idempotent request: on a pooled connection, then once on a new one, and no more.
        ASSERT_EQ(seen.size(), is_idempotent(c.method) ? 2u : 1u);
        EXPECT_GT(seen.back().connection, 3u);
        for (const auto& arrival : seen) EXPECT_EQ(arrival.method, c.method);
    }
}

TEST(HttpResend, ARequestOnAFreshConnectionOrWithAnyReplyIsNotSentAgain) {
    runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
    TestHttpServer server;
    server.reply("/gone", Reply::hang_up());
    // The head and 4 of 100 body bytes, then the connection ends, in an orderly close or a reset. Sent
    // again, the request would be answered whole: the body then spliced from both replies.
    const Reply part = Reply::text(200, "part").announce_length(100);
    const std::vector<std::pair<std::string, Reply>> cuts = {{"/cut/closed", part},
                                                             {"/cut/reset", Reply(part).then_reset()}};
    server.set_handler([cuts, sent = std::make_shared<std::map<std::string, int>>(),
                        mutex = std::make_shared<std::mutex>()](const test::RecordedRequest& r) {
        std::lock_guard lock(*mutex);
        for (const auto& [target, reply] : cuts) {
            if (r.target == target && (*sent)[target]++ == 0) return reply;
        }
        return Reply::text(200, std::string(100, 'W'));
    });
    const auto client = make_client();

    // The client's first connection: the server cannot have closed it for being idle.
    const auto first = run_on(rt, fetch(*client, get(server.url("/gone"))));
    ASSERT_TRUE(first.send_error);
    EXPECT_EQ(map_transport_error(*first.send_error), errors::network());
    EXPECT_EQ(arrivals(server, "/gone").size(), 1u);

    for (const auto& [target, reply] : cuts) {
        SCOPED_TRACE(target);
        const std::string warm = "/warm" + target;
        ASSERT_EQ(run_on(rt, fetch(*client, get(server.url(warm)))).status, 200);
        const auto cut = run_on(rt, fetch(*client, get(server.url(target))));
        EXPECT_EQ(cut.status, 200);
        ASSERT_TRUE(cut.body_error) << "the body read as " << cut.body;
        ASSERT_FALSE(cut.body_error->is_too_large());
        EXPECT_EQ(cut.body_error->transport().kind(), TransportErrorKind::reading_body);
        EXPECT_EQ(map_transport_error(cut.body_error->transport()), errors::network());
        const auto seen = arrivals(server, target);
        ASSERT_EQ(seen.size(), 1u);
        // It did go out on the pooled connection.
        EXPECT_EQ(seen[0].connection, arrivals(server, warm)[0].connection);
    }
}

TEST(HttpResend, ARequestWhosePooledConnectionClosedInTheMiddleOfTheReplysHeadIsNotSentAgain) {
    // The server answered (a status line cut short, or a whole one without the rest of the head) and
    // then closed: it did get the request, so even an idempotent one is not sent again. libcurl hands
    // over nothing of a line cut short and would repeat the request on its own.
    const std::vector<std::pair<std::string, std::string>> cuts = {
        {"a status line cut short", "HTTP/1.1 20"},
        {"a status line and no more", "HTTP/1.1 200 OK\r\n"},
    };
    for (const auto& [cut_name, cut] : cuts) {
        for (const auto& c : kMethods) {
            if (!is_idempotent(c.method)) continue;  // these never take a pooled connection
            SCOPED_TRACE(cut_name + ", " + name_of(c));
            runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
            CutReplyServer server(cut);
            const auto client = make_client();
            ASSERT_EQ(run_on(rt, fetch(*client, get(server.url("/warm")))).status, 200);

            const auto fetched = run_on(rt, fetch(*client, request_for(c, server.url("/cut"))));

            ASSERT_TRUE(fetched.send_error) << "status " << fetched.status;
            EXPECT_EQ(map_transport_error(*fetched.send_error), errors::network());
            const auto seen = server.arrivals();
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].target, "/cut");
            EXPECT_EQ(seen[1].method, c.method);
            EXPECT_EQ(seen[1].connection, 1u);
        }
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
