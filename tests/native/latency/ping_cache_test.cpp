// How ping_server learns where to measure: one descriptor request per server per 300 s while the
// platform answers 200, 400 or 404, and none cached for anything else.

#include "latency_fixture.hpp"

#include <future>
#include <thread>

namespace velka::games::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Each test gets its own API server, a clock at one hour and an empty ping state.
class PingCache : public LatencyFixture, public ::testing::Test {};

// Errors are compared in their serialized JSON form, so the whole error must match, not only its
// code.
std::string error_json(const CommandError& error) {
    return error.to_json().dump();
}

// Port 0 gives an answer of null without any lookup. The entry serves for 299 s 999 ms with one
// fetch; one more millisecond reaches 300 s and brings the second fetch.
TEST_F(PingCache, AFetchedEndpointServesForThreeHundredSecondsThenIsFetchedAgain) {
    // An endpoint that is fetched but never resolved: port 0.
    serve(kServerId, 200, descriptor(kServerId, "203.0.113.7", 0).dump());
    EXPECT_EQ(ping()->dump(), "null");
    EXPECT_EQ(fetches(), 1u);

    advance(seconds(299) + milliseconds(999));
    EXPECT_EQ(ping()->dump(), "null");
    EXPECT_EQ(fetches(), 1u);

    advance(milliseconds(1));
    EXPECT_EQ(ping()->dump(), "null");
    EXPECT_EQ(fetches(), 2u);
    EXPECT_TRUE(lookups().empty());
}

TEST_F(PingCache, AnswersThatDescribeNoEndpointAreCachedAsNone) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // The descriptor's serverId must equal the requested id byte for byte, so another server's id
    // and the same id in capitals count as no endpoint too.
    const Case cases[] = {
        {"404", 404, R"({"error":{"code":"server_not_found","message":"Server not found."}})"},
        {"400", 400, R"({"error":{"code":"validation_failed"}})"},
        {"empty 200", 200, ""},
        {"no ping", 200,
         [] {
             auto d = descriptor(kServerId, "203.0.113.7", 27015);
             d.erase("ping");
             return d.dump();
         }()},
        {"another server", 200,
         descriptor("8245f60a-1c3e-4284-b553-374f45068245", "203.0.113.7", 27015).dump()},
        {"the id in capitals", 200,
         descriptor("8245F60A-1C3E-4284-B553-374F45068244", "203.0.113.7", 27015).dump()},
        {"an invalid host", 200, descriptor(kServerId, "203.0.113.7;rm", 27015).dump()},
        {"an unreadable descriptor", 200, R"({"serverId":"8245f60a-1c3e-4284-b553-374f45068244"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves past the previous case's 300 s, so every case starts with a stale entry and makes
        // exactly one fetch.
        advance(seconds(300));
        api().reply(descriptor_path(kServerId),
                    c.body.empty() ? test::Reply::text(c.status) : test::Reply::json(c.status, c.body));
        const std::size_t before = fetches();
        EXPECT_EQ(ping()->dump(), "null");
        EXPECT_EQ(ping()->dump(), "null");
        // The second ping is answered from the cached "none", so the two pings make one fetch.
        EXPECT_EQ(fetches(), before + 1);
    }
    // None of these descriptors reached the resolver.
    EXPECT_TRUE(lookups().empty());
}

// Only 200, 400 and 404 are cached: even a 201 with a valid descriptor and a 200 that is not JSON
// give ping_unknown, and every ping fetches again.
TEST_F(PingCache, FailedFetchesAnswerPingUnknownEveryTimeAndCacheNothing) {
    const std::string unknown = error_json(errors::ping_unknown());
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"500", 500, R"({"error":{"code":"internal"}})"},
        {"503", 503, R"({"error":{"code":"unavailable"}})"},
        {"401", 401, R"({"error":{"code":"invalid_token"}})"},
        {"201", 201, descriptor(kServerId, "203.0.113.7", 0).dump()},
        {"200 that is not JSON", 200, "<html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No clock advance is needed, since nothing was cached by the previous case.
        serve(kServerId, c.status, c.body);
        const std::size_t before = fetches();
        EXPECT_EQ(error_json(ping().error()), unknown);
        EXPECT_EQ(error_json(ping().error()), unknown);
        EXPECT_EQ(fetches(), before + 2);
    }

    // A configuration error in the endpoints gives the same ping_unknown.
    services().endpoints.config_error = errors::config("VELKA_API_URL: must use https");
    EXPECT_EQ(error_json(ping().error()), unknown);
}

// A 401 while a token is stored removes the token and answers session_ended. The next 401 finds no
// token and is an ordinary failed fetch; two fetches show that neither answer was cached.
TEST_F(PingCache, AFourOhOneThatEndsTheSessionAnswersSessionEndedAndCachesNothing) {
    serve(kServerId, 401, R"({"error":{"code":"invalid_token"}})");
    store_token("t1");
    EXPECT_EQ(error_json(ping().error()), error_json(errors::session_ended()));
    EXPECT_EQ(tokens()->load(), std::nullopt);
    // The token is gone: the next 401 ended nothing, and is a failed fetch again.
    EXPECT_EQ(error_json(ping().error()), error_json(errors::ping_unknown()));
    EXPECT_EQ(fetches(), 2u);
}

// Empty, 35 or 37 characters long, or holding a '?': each is refused before anything is sent.
TEST_F(PingCache, ABadServerIdIsRefusedWithoutARequest) {
    for (const std::string& id : {std::string(), std::string(35, 'a'), std::string(37, 'a'),
                                  std::string("8245f60a-1c3e-4284-b553-374f4506824?")}) {
        EXPECT_EQ(error_json(ping(id).error()), error_json(errors::bad_server())) << id;
    }
    EXPECT_TRUE(api().requests().empty());
}

// The platform holds every descriptor request until the test lets them go.
class PingFetchSlots : public LatencyFixture, public ::testing::Test {
  protected:
    // Three API threads, so the server itself could hold all three fetches; any lower limit comes
    // from ping_server.
    PingFetchSlots() : LatencyFixture("127.0.0.1", 3) {
        api().set_handler([this](const test::RecordedRequest&) {
            const int now_in_flight = ++in_flight_;
            int seen = most_in_flight_.load();
            // Raises the recorded peak to this count unless another thread already stored a higher
            // one; a failed exchange reloads `seen` and tries again.
            while (now_in_flight > seen && !most_in_flight_.compare_exchange_weak(seen, now_in_flight)) {
            }
            // Bounded wait, so a test whose gate never opens still ends.
            gate_.wait_for(std::chrono::seconds(10));
            --in_flight_;
            return test::Reply::json(404, "{}");
        });
    }
    // Lets handlers that are still waiting return at once instead of after their 10 s.
    ~PingFetchSlots() override { open_gate(); }

    void open_gate() {
        // The exchange makes set_value happen once only; a second set_value on the same promise
        // would throw.
        if (!opened_.exchange(true)) release_.set_value();
    }

    std::promise<void> release_;
    // Declared after release_, so the promise exists when its future is taken; shared so that
    // every handler thread waits on the same gate.
    std::shared_future<void> gate_ = release_.get_future().share();
    std::atomic<bool> opened_{false};
    std::atomic<int> in_flight_{0};
    std::atomic<int> most_in_flight_{0};
};

TEST_F(PingFetchSlots, AtMostTwoDescriptorFetchesAreInFlightAtOnce) {
    const std::string ids[] = {"00000000-0000-4000-8000-000000000001", "00000000-0000-4000-8000-000000000002",
                               "00000000-0000-4000-8000-000000000003"};
    std::vector<std::future<Answer>> answers;
    for (const std::string& id : ids) answers.push_back(start(start_ping(id)));

    // Two fetches reach the platform and wait there; the third waits for a permit, without a request.
    const auto settled = [this] { return in_flight_.load() == 2 && state().fetch_slots.waiting() == 1; };
    // however long a busy machine takes: ctest's time-out ends a test that never gets there
    while (!settled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(in_flight_.load(), 2);
    EXPECT_EQ(state().fetch_slots.waiting(), 1u);
    EXPECT_EQ(api().requests().size(), 2u);

    open_gate();
    // Every 404 answers null once the gate opens, and the third fetch is made only then.
    for (auto& answer : answers) EXPECT_EQ(result_of(answer)->dump(), "null");
    EXPECT_EQ(api().requests().size(), 3u);
    EXPECT_EQ(most_in_flight_.load(), 2);
    // Both permits are back once every fetch has ended.
    EXPECT_EQ(state().fetch_slots.available(), 2u);
}

}  // namespace
}  // namespace velka::games::testing
