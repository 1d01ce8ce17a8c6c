/*
 * Drives the HTTP client end to end against a loopback test server. The fixture builds a runtime
 * with four workers and one blocking thread, the server, and a client from make_client; fetch_now
 * runs one fetch on that runtime and hands back its Fetched result. The cases check the request
 * bytes the server records and how time-outs, deadlines, size caps, truncation, cancellation,
 * invalid input and refused ports surface as typed errors. They also cover connection reuse, many
 * concurrent tasks, proxy variables, and what happens when a runtime or the client goes away
 * mid-request.
 */
#include "core/app_constants.hpp"
#include "http_test_helpers.hpp"

#include <asio/experimental/awaitable_operators.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <set>
#include <vector>

namespace velka::net {
namespace {

using namespace std::chrono_literals;
using namespace asio::experimental::awaitable_operators;
using namespace testing;
using test::Reply;
using test::TestHttpServer;

class HttpClientTest : public ::testing::Test {
  protected:
    // Members are built top to bottom and destroyed in reverse, so client_ is destroyed before the
    // server and the runtime.
    runtime::Runtime rt_{{.workers = 4, .blocking_threads = 1}};
    TestHttpServer server_;
    std::unique_ptr<HttpClient> client_ = make_client();

    // The default cap is 1024 * 1024 = 1,048,576 bytes; a longer body comes back as a too-large
    // body error.
    Fetched fetch_now(HttpRequest request, std::size_t max_bytes = 1024 * 1024) {
        return run_on(rt_, fetch(*client_, std::move(request), max_bytes));
    }
};

TEST_F(HttpClientTest, SendsItsOwnHeadersAndNoAcceptEncoding) {
    server_.reply("/hello", Reply::text(200, "hi"));
    const auto fetched = fetch_now(get(server_.url("/hello")));
    EXPECT_EQ(fetched.status, 200);
    EXPECT_EQ(fetched.body, "hi");
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.version, "HTTP/1.1");
    EXPECT_EQ(request.header("user-agent"), "KELU Velka Launcher/0.1.3 (" + std::string(app::kOsName) + ")");
    EXPECT_EQ(request.header("accept"), "*/*");
    EXPECT_EQ(request.header("accept-encoding"), std::nullopt);
    EXPECT_EQ(request.header("expect"), std::nullopt);
}

TEST_F(HttpClientTest, SendsMethodsBodiesAndCallerHeadersAsGiven) {
    struct Case {
        std::string method;
        std::optional<HttpBody> body;
        std::optional<std::string> content_type;
        std::string sent_body;
    };
    // An empty first field in HttpBody, as in the PUT case, sends no Content-Type, while json()
    // sets application/json. A GET may carry a body, and no body means an empty one whatever the
    // method.
    const std::vector<Case> cases = {
        {"POST", HttpBody::json(R"({"code":"a"})"), "application/json", R"({"code":"a"})"},
        {"PATCH", HttpBody::json("{}"), "application/json", "{}"},
        {"PUT", HttpBody{"", "raw"}, std::nullopt, "raw"},
        {"DELETE", std::nullopt, std::nullopt, ""},
        {"POST", std::nullopt, std::nullopt, ""},
        {"GET", std::nullopt, std::nullopt, ""},
        {"GET", HttpBody::json("[1]"), "application/json", "[1]"},
    };
    server_.set_handler([](const test::RecordedRequest&) { return Reply::json(200, "{}"); });
    for (const auto& c : cases) {
        HttpRequest request = get(server_.url("/v1/me"));
        request.method = c.method;
        request.body = c.body;
        request.headers = {{"X-Locale", "en"}, {"Accept", "application/json"}, {"X-Empty", ""}};
        const auto fetched = fetch_now(request);
        EXPECT_EQ(fetched.status, 200) << c.method;
        // fetch_now returns only once the reply is read, so the last recorded request is this
        // case's.
        const auto recorded = server_.requests().back();
        EXPECT_EQ(recorded.method, c.method);
        EXPECT_EQ(recorded.body, c.sent_body) << c.method;
        EXPECT_EQ(recorded.header("content-type"), c.content_type) << c.method;
        EXPECT_EQ(recorded.header("x-locale"), "en");
        EXPECT_EQ(recorded.header("accept"), "application/json");
        EXPECT_EQ(recorded.header("x-empty"), "");
        EXPECT_EQ(recorded.header("expect"), std::nullopt);
    }
}

TEST_F(HttpClientTest, HandsARedirectToTheCallerWithoutFollowingIt) {
    server_.reply("/old", Reply::text(302, "moved").header("Location", "/new"));
    server_.reply("/new", Reply::text(200, "followed"));
    const auto sent = run_on(rt_, [](HttpClient& client, std::string url) -> asio::awaitable<std::string> {
        auto reply = co_await client.send(get(url));
        if (!reply) co_return "send failed";
        auto body = co_await reply->read_body(1024);
        co_return std::to_string(reply->status()) + " " +
            std::string(reply->header("location").value_or("")) + " " + (body ? *body : "body failed");
    }(*client_, server_.url("/old")));
    EXPECT_EQ(sent, "302 /new moved");
    // A single recorded request shows the 302 came back to the caller and /new was never asked
    // for.
    EXPECT_EQ(server_.requests().size(), 1u);
}

TEST_F(HttpClientTest, ABodyTricklingPastTheTotalTimeOutFailsAsATimeOut) {
    auto settings = test_settings();
    settings.total_timeout = 300ms;
    const auto client = make_client(std::move(settings));
    // 100 bytes at one every 20 ms: bytes keep arriving, but the whole body takes 2 s.
    server_.reply("/slow", Reply::text(200, std::string(100, 'x')).trickle(1, 20ms));
    // The head arrives in time, so the status is 200 and the time-out lands on the body: a
    // timed-out reading_body error that maps to the generic network error.
    const auto fetched = run_on(rt_, fetch(*client, get(server_.url("/slow"))));
    EXPECT_EQ(fetched.status, 200);
    ASSERT_TRUE(fetched.body_error);
    ASSERT_FALSE(fetched.body_error->is_too_large());
    EXPECT_EQ(fetched.body_error->transport().kind(), TransportErrorKind::reading_body);
    EXPECT_TRUE(fetched.body_error->transport().timed_out());
    EXPECT_EQ(map_transport_error(fetched.body_error->transport()), errors::network());
}

TEST_F(HttpClientTest, TheCallersEarlierDeadlineEndsTheRequest) {
    // The client's own time-out is 20 s; the guard of run_on would fail the test long before that.
    server_.reply("/never", Reply::stall());
    HttpRequest request = get(server_.url("/never"));
    // The deadline is a point on the steady clock, not a duration; missing it is reported as a
    // timed-out sending_request error.
    request.deadline = std::chrono::steady_clock::now() + 200ms;
    const auto fetched = fetch_now(request);
    ASSERT_TRUE(fetched.send_error);
    EXPECT_EQ(fetched.send_error->kind(), TransportErrorKind::sending_request);
    EXPECT_TRUE(fetched.send_error->timed_out());
    EXPECT_EQ(map_transport_error(*fetched.send_error), errors::network());
}

TEST_F(HttpClientTest, ADeadlineThatHasPassedSendsNothing) {
    HttpRequest request = get(server_.url("/late"));
    // A deadline 1 ms in the past still counts as a time-out, and zero connections on the server
    // show that the client gave up before connecting.
    request.deadline = std::chrono::steady_clock::now() - 1ms;
    const auto fetched = fetch_now(request);
    ASSERT_TRUE(fetched.send_error);
    EXPECT_TRUE(fetched.send_error->timed_out());
    EXPECT_EQ(server_.connections(), 0u);
}

TEST_F(HttpClientTest, SizeCapHoldsForAnnouncedAndStreamedBodies) {
    struct Case {
        const char* name;
        Reply reply;
        std::size_t cap;
        bool fits;
    };
    const std::string body(1000, 'b');
    // The cap is inclusive: a 1000-byte body fits a cap of 1000 and fails a cap of 999. This holds
    // both with a Content-Length and with 64-byte chunks, where the size is learnt only while
    // reading. A 204 with no body fits a cap of 0.
    const std::vector<Case> cases = {
        {"announced, exactly the cap", Reply::text(200, body), 1000, true},
        {"announced, one byte over", Reply::text(200, body), 999, false},
        {"chunked, exactly the cap", Reply::text(200, body).chunked(64), 1000, true},
        {"chunked, one byte over", Reply::text(200, body).chunked(64), 999, false},
        {"empty body, cap 0", Reply::text(204), 0, true},
    };
    for (const auto& c : cases) {
        server_.reply("/capped", c.reply);
        const auto fetched = fetch_now(get(server_.url("/capped")), c.cap);
        if (c.fits) {
            EXPECT_FALSE(fetched.body_error) << c.name;
            // For the 204 case min(1000, 0) gives 0, the empty body; the other fitting cases
            // expect all 1000 bytes.
            EXPECT_EQ(fetched.body.size(), std::min(body.size(), c.cap)) << c.name;
        } else {
            ASSERT_TRUE(fetched.body_error) << c.name;
            EXPECT_TRUE(fetched.body_error->is_too_large()) << c.name;
        }
    }
}

TEST_F(HttpClientTest, AnAnnouncedOversizeFailsWithoutWaitingForTheBody) {
    // The server announces 1 TiB and then sends nothing: only a refusal based on the head can finish.
    server_.reply("/huge", Reply::text(200).announce_length(1ull << 40).then_stall());
    const auto fetched = fetch_now(get(server_.url("/huge")), 1024 * 1024);
    ASSERT_TRUE(fetched.body_error);
    EXPECT_TRUE(fetched.body_error->is_too_large());
    // The client closing its one connection shows that it dropped the transfer after refusing the
    // head.
    EXPECT_TRUE(server_.wait_for_client_closes(1));
}

TEST_F(HttpClientTest, ABodyLargerThanTheReadAheadArrivesWhole) {
    // Several MiB make the client pause and resume the transfer while the reader catches up.
    std::string body(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    server_.reply("/big", Reply::text(200, body).chunked(100'000));
    const auto fetched = fetch_now(get(server_.url("/big")), body.size());
    ASSERT_FALSE(fetched.body_error);
    // EXPECT_TRUE on == rather than EXPECT_EQ keeps a failure from printing two 3 MiB strings.
    EXPECT_TRUE(fetched.body == body);
}

TEST_F(HttpClientTest, ATruncatedBodyIsANetworkFailure) {
    // Ten bytes are announced but only five are sent. The body ends early, which is a reading_body
    // failure and not a too-large one.
    server_.reply("/short", Reply::text(200, "12345").announce_length(10));
    const auto fetched = fetch_now(get(server_.url("/short")));
    ASSERT_TRUE(fetched.body_error);
    ASSERT_FALSE(fetched.body_error->is_too_large());
    EXPECT_EQ(fetched.body_error->transport().kind(), TransportErrorKind::reading_body);
    EXPECT_EQ(map_transport_error(fetched.body_error->transport()), errors::network());
}

TEST_F(HttpClientTest, DroppingTheReplyAfterItsHeadClosesTheConnection) {
    server_.reply("/head-only", Reply::text(200).announce_length(1ull << 30).then_stall());
    // The coroutine returns with the body unread and 1 GiB announced, so the reply is destroyed
    // while its transfer is still open.
    const int status = run_on(rt_, [](HttpClient& client, std::string url) -> asio::awaitable<int> {
        auto reply = co_await client.send(get(url));
        co_return reply ? reply->status() : -1;
    }(*client_, server_.url("/head-only")));
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(server_.wait_for_client_closes(1));
}

TEST_F(HttpClientTest, CancellingTheAwaitEndsTheRequestAndClosesItsConnection) {
    server_.reply("/stalled", Reply::stall());
    server_.reply("/trickle", Reply::text(200, std::string(1000, 't')).trickle(1, 10ms));
    // While waiting for the head, then while reading the body.
    const auto outcome = run_on(
        rt_,
        [](HttpClient& client, std::string stalled, std::string trickle) -> asio::awaitable<std::string> {
            const auto executor = co_await asio::this_coro::executor;
            asio::steady_timer first(executor, 100ms);
            // The || operator cancels whichever side is still running when the other finishes.
            // Index 1 means the 100 ms timer won and the send was cancelled.
            auto raced = co_await (client.send(get(stalled)) || first.async_wait(asio::use_awaitable));
            std::string result = raced.index() == 1 ? "head cancelled" : "head arrived";
            auto reply = co_await client.send(get(trickle));
            if (!reply) co_return result + ", second send failed";
            asio::steady_timer second(executor, 100ms);
            // 1000 bytes at one per 10 ms take about 10 s, so this timer wins too and cancels the
            // body read.
            auto read = co_await (reply->read_body(1 << 20) || second.async_wait(asio::use_awaitable));
            co_return result + (read.index() == 1 ? ", body cancelled" : ", body arrived");
        }(*client_, server_.url("/stalled"), server_.url("/trickle")));
    EXPECT_EQ(outcome, "head cancelled, body cancelled");
    // Two closes are expected: the connection of the cancelled send and the one whose body read
    // was cancelled.
    EXPECT_TRUE(server_.wait_for_client_closes(2));
}

TEST_F(HttpClientTest, RefusesControlCharactersAndInvalidRequestsBeforeSendingAnything) {
    struct Case {
        const char* name;
        std::string method;
        std::string url_suffix;
        HttpHeader header;
        std::string absolute_url;
    };
    const std::vector<Case> cases = {
        {"CR LF in value", "GET", "/", {"X-A", "a\r\nX-Injected: 1"}, ""},
        {"LF in value", "GET", "/", {"X-A", "a\nb"}, ""},
        {"NUL in value", "GET", "/", {"X-A", std::string("a\0b", 3)}, ""},
        {"escape in value", "GET", "/", {"X-A", "a\x1b"}, ""},
        {"DEL in value", "GET", "/", {"X-A", "a\x7f"}, ""},
        {"CR LF in name", "GET", "/", {"X-A\r\nX-B", "1"}, ""},
        {"colon in name", "GET", "/", {"X-A:", "1"}, ""},
        {"space in name", "GET", "/", {"X A", "1"}, ""},
        {"empty name", "GET", "/", {"", "1"}, ""},
        {"space in method", "GE T", "/", {"X-A", "1"}, ""},
        {"CR LF in method", "GET\r\n", "/", {"X-A", "1"}, ""},
        {"empty method", "", "/", {"X-A", "1"}, ""},
        {"LF in URL", "GET", "/a\nb", {"X-A", "1"}, ""},
        {"space in URL", "GET", "/a b", {"X-A", "1"}, ""},
        {"non-ASCII in URL", "GET", "/\xd0\xb0", {"X-A", "1"}, ""},
        {"other scheme", "GET", "", {"X-A", "1"}, "ftp://127.0.0.1/"},
        {"relative URL", "GET", "", {"X-A", "1"}, "/v1/me"},
        {"no URL", "GET", "", {"X-A", "1"}, "x"},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.method = c.method;
        // An empty absolute_url means the server's URL with the suffix; otherwise the given text
        // is the whole URL.
        request.url = c.absolute_url.empty() ? server_.url(c.url_suffix) : c.absolute_url;
        request.headers = {c.header};
        // Each case must fail as building_request, which maps to bad_request. The zero connections
        // checked after the loop show that none of them reached the server.
        const auto fetched = fetch_now(request);
        ASSERT_TRUE(fetched.send_error) << c.name;
        EXPECT_EQ(fetched.send_error->kind(), TransportErrorKind::building_request) << c.name;
        EXPECT_EQ(map_transport_error(*fetched.send_error), errors::bad_request()) << c.name;
    }
    EXPECT_EQ(server_.connections(), 0u);
}

TEST_F(HttpClientTest, ARefusedPortIsANetworkFailure) {
    std::uint16_t closed_port = 0;
    {
        asio::io_context io;
        // Port 0 asks for a free port, and the acceptor closes at the end of this scope. That
        // leaves a loopback port with no listener, so the connect is refused rather than timed
        // out.
        asio::ip::tcp::acceptor probe(io, {asio::ip::make_address_v4("127.0.0.1"), 0});
        closed_port = probe.local_endpoint().port();
    }
    const auto fetched = fetch_now(get("http://127.0.0.1:" + std::to_string(closed_port) + "/health"));
    ASSERT_TRUE(fetched.send_error);
    EXPECT_EQ(fetched.send_error->kind(), TransportErrorKind::sending_request);
    EXPECT_FALSE(fetched.send_error->timed_out());
    EXPECT_EQ(map_transport_error(*fetched.send_error), errors::network());
}

TEST_F(HttpClientTest, ServesATaskOnAStrandOfAStrand) {
    // The client drives its transfers on the context under the caller's strands, however nested.
    server_.reply("/nested", Reply::text(200, "nested"));
    const auto fetched = run_on(rt_, [](HttpClient& client, std::string url) -> asio::awaitable<Fetched> {
        // A strand made from the coroutine's own strand executor, so the spawned fetch runs two
        // strands deep.
        auto inner = asio::make_strand(co_await asio::this_coro::executor);
        co_return co_await asio::co_spawn(inner, fetch(client, get(std::move(url))), asio::use_awaitable);
    }(*client_, server_.url("/nested")));
    EXPECT_EQ(fetched.body, "nested");
}

TEST_F(HttpClientTest, KeepsTheConnectionAliveBetweenRequests) {
    server_.set_handler([](const test::RecordedRequest& r) { return Reply::text(200, r.target); });
    EXPECT_EQ(fetch_now(get(server_.url("/one"))).body, "/one");
    EXPECT_EQ(fetch_now(get(server_.url("/two"))).body, "/two");
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The same connection number on both requests, and one connection in all, show that the second
    // request reused the first one's connection.
    EXPECT_EQ(requests[0].connection, requests[1].connection);
    EXPECT_EQ(server_.connections(), 1u);
}

TEST_F(HttpClientTest, ServesManyTasksAtOnce) {
    constexpr int kTasks = 200;
    server_.set_handler([](const test::RecordedRequest& r) {
        return Reply::text(200, r.target).trickle(r.target.size(), 5ms);  // keeps them overlapping
    });
    struct Tally {
        std::atomic<int> matching{0};
        std::atomic<int> finished{0};
        std::promise<void> all_done;
    };
    // The tally is shared with every detached task, so it stays alive whichever finishes last.
    auto tally = std::make_shared<Tally>();
    for (int i = 0; i < kTasks; ++i) {
        asio::co_spawn(
            rt_.executor(),
            [](HttpClient& client, std::string url, std::string expected,
               std::shared_ptr<Tally> counts) -> asio::awaitable<void> {
                const auto fetched = co_await fetch(client, get(url));
                if (fetched.status == 200 && fetched.body == expected) ++counts->matching;
                // The atomic increment gives each task its own count, so only the task that brings
                // it to kTasks sets the promise, and only once.
                if (++counts->finished == kTasks) counts->all_done.set_value();
            }(*client_, server_.url("/n/" + std::to_string(i)), "/n/" + std::to_string(i), tally),
            asio::detached);
    }
    ASSERT_EQ(tally->all_done.get_future().wait_for(test::kWaitLimit), std::future_status::ready);
    EXPECT_EQ(tally->matching, kTasks);
    // More than one connection shows that the overlapping requests did not all share a single
    // connection.
    EXPECT_GT(server_.connections(), 1u);
}

TEST_F(HttpClientTest, HonoursAnUpperCaseProxyVariable) {
    // The proxy is the loopback server; the origin's name is never resolved, only named to the proxy.
    struct Case {
        const char* name;
        Environment environment;
        bool through_proxy;
    };
    const std::string proxy = server_.origin();
    // Through the proxy the server sees the absolute-form target, so its echo is the whole URL;
    // directly, it sees the origin-form /via. HTTPS_PROXY does not apply to an http URL, and a
    // NO_PROXY naming the host bypasses HTTP_PROXY.
    const std::vector<Case> cases = {
        {"HTTP_PROXY", {{"HTTP_PROXY", proxy}}, true},
        {"http_proxy", {{"http_proxy", proxy}}, true},
        {"ALL_PROXY", {{"ALL_PROXY", proxy}}, true},
        {"HTTPS_PROXY only", {{"HTTPS_PROXY", "http://127.0.0.1:1"}}, false},
        {"NO_PROXY for the origin", {{"HTTP_PROXY", proxy}, {"NO_PROXY", "origin.velka.test"}}, false},
    };
    server_.set_handler([](const test::RecordedRequest& r) { return Reply::text(200, r.target); });
    const std::string port = std::to_string(server_.port());
    for (const auto& c : cases) {
        auto settings = test_settings(c.environment);
        // Without the proxy the origin is reached on loopback, still without resolving its name. (With a
        // proxy, libcurl would tunnel to the CONNECT_TO target instead, so the proxy cases go without.)
        if (!c.through_proxy) settings.connect_to = {"origin.velka.test:" + port + ":127.0.0.1:" + port};
        const auto client = make_client(std::move(settings));
        const auto fetched = run_on(rt_, fetch(*client, get("http://origin.velka.test:" + port + "/via")));
        // The send error's detail is added to the failure message to show why a case did not get
        // its 200.
        EXPECT_EQ(fetched.status, 200) << c.name << (fetched.send_error ? fetched.send_error->detail() : "");
        EXPECT_EQ(fetched.body, c.through_proxy ? "http://origin.velka.test:" + port + "/via" : "/via")
            << c.name;
    }
}

TEST_F(HttpClientTest, ARuntimeShutDownWhileARequestWaitsLeavesNothingDangling) {
    server_.reply("/stalled", Reply::stall());
    {
        // A one-worker runtime of its own, destroyed at the end of this block while its task still
        // waits on the stalled reply.
        runtime::Runtime doomed({.workers = 1, .blocking_threads = 1});
        asio::co_spawn(
            doomed.executor(),
            [](HttpClient& client, std::string url) -> asio::awaitable<void> {
                [[maybe_unused]] auto reply = co_await client.send(get(url));
                // Reached only if the send returned, which a task dropped with its runtime must
                // not do.
                ADD_FAILURE() << "the request finished on a runtime that was shut down";
            }(*client_, server_.url("/stalled")),
            asio::detached);
        // Waiting until the server holds the request makes the shutdown happen mid-request, not
        // before the send.
        ASSERT_TRUE(server_.wait_for_requests(1));
    }
    // The runtime dropped the waiting task; the task gave its request up, so the server sees the close.
    EXPECT_TRUE(server_.wait_for_client_closes(1));
    // The client keeps working for other runtimes.
    server_.reply("/after", Reply::text(200, "still here"));
    EXPECT_EQ(fetch_now(get(server_.url("/after"))).body, "still here");
}

TEST_F(HttpClientTest, StoppingTheClientFailsTheRequestsStillRunning) {
    server_.reply("/stalled", Reply::stall());
    // fetch_now blocks, so it runs on another thread while this one destroys the client.
    auto pending = std::async(std::launch::async, [&] { return fetch_now(get(server_.url("/stalled"))); });
    ASSERT_TRUE(server_.wait_for_requests(1));
    client_.reset();
    const auto fetched = pending.get();
    ASSERT_TRUE(fetched.send_error);
    // A request cut off by the client's destruction is neither a time-out nor a build error; it
    // reports kind other.
    EXPECT_EQ(fetched.send_error->kind(), TransportErrorKind::other);
}

TEST(SharedHttpClient, IsBuiltOnceForAllCallers) {
    std::vector<std::future<HttpClient*>> callers;
    // Eight threads ask for the shared client at once. A single distinct address among them shows
    // that it was built once.
    for (int i = 0; i < 8; ++i) {
        callers.push_back(std::async(std::launch::async, [] { return &http_client(); }));
    }
    std::set<HttpClient*> seen;
    for (auto& caller : callers) seen.insert(caller.get());
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace velka::net
