// The client and the sockets it shares with libcurl: it closes only what libcurl asks it to close.
// libcurl 7.88 closes a socket whose connection is still being made by itself, without the close
// callback, when the request's time runs out; the number then comes back with the next socket or file
// the process opens and must stay that one's. A listener whose queue is full makes such a connect.
#include "full_listener.hpp"
#include "http_test_helpers.hpp"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

namespace velka::net {
namespace {

using namespace std::chrono_literals;
using namespace testing;
using test::Reply;
using test::TestHttpServer;

constexpr auto kLimit = 300ms;

// What ends a request whose connect is never answered.
enum class Limit { client_time_out, connect_time_out, callers_deadline };

struct TimeOutCase {
    const char* name;
    Limit limit;
    const char* method;
};

const std::vector<TimeOutCase> kTimeOuts = {
    {"the client's time-out, GET", Limit::client_time_out, "GET"},
    {"the client's time-out, POST", Limit::client_time_out, "POST"},
    {"libcurl's connect time-out, GET", Limit::connect_time_out, "GET"},
    {"the caller's deadline, GET", Limit::callers_deadline, "GET"},
};

HttpClientSettings settings_for(Limit limit) {
    auto settings = test_settings();
    if (limit == Limit::client_time_out) settings.total_timeout = kLimit;
    if (limit == Limit::connect_time_out) settings.connect_timeout = kLimit;
    return settings;
}

HttpRequest never_answered(const TimeOutCase& c, const FullListener& listener) {
    HttpRequest request = get(listener.url("/never"));
    request.method = c.method;
    if (request.method == "POST") request.body = HttpBody::json("{}");
    if (c.limit == Limit::callers_deadline) request.deadline = std::chrono::steady_clock::now() + kLimit;
    return request;
}

void expect_timed_out(const Fetched& fetched) {
    ASSERT_TRUE(fetched.send_error) << "status " << fetched.status;
    EXPECT_TRUE(fetched.send_error->timed_out()) << fetched.send_error->detail();
}

TEST(HttpSocketOwnership, AfterAConnectTimedOutTheNextRequestsOnTheClientSucceed) {
    for (const auto& c : kTimeOuts) {
        SCOPED_TRACE(c.name);
        runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
        const FullListener listener;
        TestHttpServer server;
        // A connection of its own for every request: the first takes the number the timed-out socket
        // had.
        server.set_handler(
            [](const test::RecordedRequest&) { return Reply::text(200, "ok").close_connection(); });
        const auto client = make_client(settings_for(c.limit));

        expect_timed_out(run_on(rt, fetch(*client, never_answered(c, listener))));
        // Nothing of the client keeps the connect going once the request has ended.
        EXPECT_EQ(listener.half_open_connects(), 0u);

        for (int i = 0; i < 20; ++i) {
            const auto fetched = run_on(rt, fetch(*client, get(server.url("/after"))));
            EXPECT_EQ(fetched.status, 200)
                << "request " << i << ": " << (fetched.send_error ? fetched.send_error->detail() : "");
        }
    }
}

TEST(HttpSocketOwnership, AFileOpenedAfterAConnectTimedOutOutlivesTheClient) {
    for (const auto& c : kTimeOuts) {
        SCOPED_TRACE(c.name);
        runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
        const FullListener listener;
        auto client = make_client(settings_for(c.limit));

        expect_timed_out(run_on(rt, fetch(*client, never_answered(c, listener))));
        // New descriptors take the lowest free numbers: the timed-out socket's among them.
        std::vector<int> files;
        for (int i = 0; i < 8; ++i) files.push_back(::memfd_create("opened-after-the-time-out", MFD_CLOEXEC));
        client.reset();

        for (const int file : files) {
            ASSERT_GE(file, 0);
            EXPECT_EQ(::write(file, "x", 1), 1) << "descriptor " << file << ": " << std::strerror(errno);
            ::close(file);
        }
    }
}

TEST(HttpSocketOwnership, ManyClientsAtOnceEndEveryRequestAndIdle) {
    // Each client on an event loop of its own, built, used and ended at once with the others: a client
    // that closed what it no longer owned would close other loops' descriptors.
    constexpr int kClients = 16;
    const FullListener listener;
    TestHttpServer::Options options;
    options.threads = 4;
    TestHttpServer server(options);
    server.set_handler([](const test::RecordedRequest&) { return Reply::text(200, "ok"); });

    struct Outcome {
        std::optional<Fetched> never;
        std::optional<Fetched> answered;
        std::chrono::steady_clock::duration took{};
        bool idle = false;
    };
    std::vector<Outcome> outcomes(kClients);
    std::vector<std::unique_ptr<HttpClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(
            make_client(settings_for(i % 2 == 0 ? Limit::client_time_out : Limit::connect_time_out)));
    }
    std::latch start(kClients);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            asio::io_context context;
            auto& client = *clients[i];
            auto& outcome = outcomes[i];
            start.arrive_and_wait();
            asio::co_spawn(
                context,
                [&]() -> asio::awaitable<void> {
                    // Half of them open a socket after the time-out, the others nothing more.
                    if (i % 4 < 2) outcome.answered = co_await fetch(client, get(server.url("/ok")));
                    const auto began = std::chrono::steady_clock::now();
                    outcome.never = co_await fetch(client, get(listener.url("/never")));
                    outcome.took = std::chrono::steady_clock::now() - began;
                    if (i % 4 >= 2) outcome.answered = co_await fetch(client, get(server.url("/ok")));
                },
                asio::detached);
            // Returns early only when nothing is left to do.
            context.run_for(test::kWaitLimit);
            outcome.idle = context.stopped();
            clients[i].reset();
        });
    }
    for (auto& thread : threads) thread.join();

    for (int i = 0; i < kClients; ++i) {
        SCOPED_TRACE("client " + std::to_string(i));
        const auto& outcome = outcomes[i];
        ASSERT_TRUE(outcome.never) << "the never answered request did not end";
        expect_timed_out(*outcome.never);
        // Its limit and a wide margin for a busy machine; one that never ends would take the whole wait.
        EXPECT_LT(outcome.took, kLimit + 3s);
        ASSERT_TRUE(outcome.answered) << "the answered request did not end";
        EXPECT_EQ(outcome.answered->status, 200)
            << (outcome.answered->send_error ? outcome.answered->send_error->detail() : "");
        EXPECT_TRUE(outcome.idle) << "the event loop still had work";
    }
}

}  // namespace
}  // namespace velka::net
