/*
 * Tests how a probe target is chosen from a host name. pick_probe_address selects from a list of
 * addresses, ProbeResolver runs a HostLookup function under a time limit, and
 * resolve_probe_address joins the two. Lookups are replaced by plain functions, and GatedLookup
 * holds one until the test lets it go. With these the tests check the limit, a caller that leaves
 * early, and the system lookup of address literals.
 */
#include "games/probe_resolver.hpp"

#include "run_task.hpp"
#include "runtime/one_shot.hpp"

#include <gtest/gtest.h>

#include <asio/experimental/awaitable_operators.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>

namespace velka::games {
namespace {

using asio::ip::make_address;
using testing::run_task;
using namespace std::chrono_literals;
using Addresses = std::vector<asio::ip::address>;

HostLookup answering(Addresses addresses) {
    // Answers every host and port with the same list, copied into the function.
    return [addresses](const std::string&, std::uint16_t) { return addresses; };
}

TEST(PickProbeAddress, FirstPublicAddressUnlessAnyIsAllowed) {
    const Addresses mixed = {make_address("10.0.0.1"), make_address("::1"), make_address("8.8.8.8"),
                             make_address("1.1.1.1")};
    EXPECT_EQ(pick_probe_address(mixed, 27015, false), (SocketAddress{make_address("8.8.8.8"), 27015}));
    // With any address allowed, the first in the list wins even though it is private.
    EXPECT_EQ(pick_probe_address(mixed, 27015, true), (SocketAddress{make_address("10.0.0.1"), 27015}));
    // No public address, or no address at all, yields nullopt.
    EXPECT_EQ(pick_probe_address({make_address("127.0.0.1"), make_address("fd00::1")}, 1, false),
              std::nullopt);
    EXPECT_EQ(pick_probe_address({}, 1, true), std::nullopt);
}

class ProbeResolverTest : public ::testing::Test {
  protected:
    runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
};

TEST_F(ProbeResolverTest, ResolvesThroughTheLookupAndPicks) {
    // The lookup answers one private IPv4 and one public IPv6 address; which comes back depends
    // only on the allow-any flag.
    ProbeResolver resolver(answering({make_address("192.168.1.2"), make_address("2606:4700::1")}), 1, 10s);
    EXPECT_EQ(run_task(rt, resolve_probe_address(resolver, "play.example.com", 28015, false)),
              (SocketAddress{make_address("2606:4700::1"), 28015}));
    EXPECT_EQ(run_task(rt, resolve_probe_address(resolver, "play.example.com", 28015, true)),
              (SocketAddress{make_address("192.168.1.2"), 28015}));
}

TEST_F(ProbeResolverTest, FailedLookupsGiveNothing) {
    ProbeResolver empty(answering({}), 1, 10s);
    EXPECT_EQ(run_task(rt, resolve_probe_address(empty, "nowhere.example", 1, true)), std::nullopt);
    // A lookup that throws is treated like one that finds nothing: the exception does not reach
    // run_task.
    ProbeResolver throwing(
        [](const std::string&, std::uint16_t) -> Addresses { throw std::runtime_error("x"); }, 1, 10s);
    EXPECT_EQ(run_task(rt, resolve_probe_address(throwing, "nowhere.example", 1, true)), std::nullopt);
}

// A lookup that waits for the test's go before it answers.
struct GatedLookup {
    std::promise<void> go;
    std::shared_future<void> gate = go.get_future().share();
    std::promise<void> started;
    // Counts lookups that have passed the gate.
    std::atomic<int> finished{0};

    HostLookup lookup() {
        return [this](const std::string&, std::uint16_t) {
            // Tells the test the lookup is running; a promise can be set only once, so each
            // GatedLookup serves one lookup.
            started.set_value();
            gate.wait();
            ++finished;
            return Addresses{make_address("8.8.8.8")};
        };
    }
};

TEST_F(ProbeResolverTest, LimitEndsTheWaitWhileTheLookupHangs) {
    GatedLookup slow;
    {
        // A zero limit while the lookup is blocked on the gate: resolve_probe_address gives up and
        // returns nullopt with the lookup still running.
        ProbeResolver resolver(slow.lookup(), 1, 0ms);
        EXPECT_EQ(run_task(rt, resolve_probe_address(resolver, "slow.example", 1, true)), std::nullopt);
        // Opens the gate before the resolver leaves scope, so the lookup its destructor waits for
        // can finish.
        slow.go.set_value();
    }  // the resolver waits for a lookup still running
}

// The caller goes away while its lookup runs; the late answer lands in state the lookup shares, not in
// the caller's frame (run this suite under AddressSanitizer to see the difference).
TEST_F(ProbeResolverTest, LateAnswerAfterTheCallerLeftIsDropped) {
    GatedLookup slow;
    ProbeResolver resolver(slow.lookup(), 1, 10s);
    auto [leave, left] = runtime::make_one_shot<runtime::Signal>();
    std::promise<bool> resolved;
    runtime::spawn_detached(rt.executor(),
                            [](ProbeResolver& r, runtime::OneShotReceiver<runtime::Signal> stop,
                               std::promise<bool>& out) -> asio::awaitable<void> {
                                using namespace asio::experimental::awaitable_operators;
                                // Races the resolution against the stop signal; once stop wins,
                                // the || operator cancels the resolve and the coroutine ends
                                // before the lookup does.
                                auto first = co_await (r.resolve("slow.example", 1) || stop.wait());
                                out.set_value(first.index() == 0 && std::get<0>(first).has_value());
                            }(resolver, std::move(left), resolved));

    // Waits until the lookup has begun, so the stop arrives mid-lookup.
    slow.started.get_future().wait();
    leave.send({});
    EXPECT_FALSE(resolved.get_future().get());
    // Only now does the lookup answer, after its caller has left; the resolver must drop that
    // answer.
    slow.go.set_value();
}

TEST_F(ProbeResolverTest, SystemLookupOfAddressLiteralsNeedsNoNameServer) {
    EXPECT_EQ(system_host_lookup("127.0.0.1", 27015), Addresses{make_address("127.0.0.1")});
    // The explicit length keeps the NUL and the text after it. The lookup then returns no
    // addresses rather than resolving the part before the NUL.
    EXPECT_EQ(system_host_lookup(std::string("127.0.0.1\0.example", 18), 27015), Addresses{});
    ProbeResolver resolver;
    // Loopback is never public, but a local platform may be probed.
    EXPECT_EQ(run_task(rt, resolve_probe_address(resolver, "127.0.0.1", 27015, false)), std::nullopt);
    EXPECT_EQ(run_task(rt, resolve_probe_address(resolver, "127.0.0.1", 27015, true)),
              (SocketAddress{make_address("127.0.0.1"), 27015}));
}

}  // namespace
}  // namespace velka::games
