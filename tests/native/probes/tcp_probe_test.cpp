/*
 * Tests probe_tcp against loopback listeners made on an io_context that is never run. The kernel
 * completes handshakes into a listener's backlog, so a connect succeeds without any accept call.
 * Each test runs one probe on a Runtime through run_task and checks whether it yields a Sample.
 */
#include "games/tcp_probe.hpp"

#include "run_task.hpp"

#include <gtest/gtest.h>

#include <asio/ip/tcp.hpp>

#include <chrono>

namespace velka::games {
namespace {

using testing::run_task;
using namespace std::chrono_literals;

const ProbeTiming kPatient{.limit = 10s};

class TcpProbeTest : public ::testing::Test {
  protected:
    runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
    asio::io_context io;

    // A listener that never accepts: the kernel completes handshakes into its backlog on its own.
    asio::ip::tcp::acceptor listen_on_loopback(int backlog) {
        asio::ip::tcp::acceptor acceptor(io, {asio::ip::address_v4::loopback(), 0});
        acceptor.listen(backlog);
        // Returned by move; the socket stays bound and listening for as long as the caller keeps
        // it.
        return acceptor;
    }

    static SocketAddress address_of(const asio::ip::tcp::acceptor& acceptor) {
        const auto endpoint = acceptor.local_endpoint();
        return {endpoint.address(), endpoint.port()};
    }
};

TEST_F(TcpProbeTest, ConnectToAListenerIsTimed) {
    auto acceptor = listen_on_loopback(8);
    const Sample sample = run_task(rt, probe_tcp(address_of(acceptor), kPatient));
    ASSERT_TRUE(sample);
    EXPECT_GT(*sample, 0ns);
}

TEST_F(TcpProbeTest, SampleIsReadFromTheInjectedClock) {
    auto acceptor = listen_on_loopback(8);
    auto clock = std::make_shared<std::chrono::steady_clock::time_point>();
    ProbeTiming timing = kPatient;
    // Each call advances the fake clock by 300 ms, so two back-to-back reads differ by exactly
    // 300ms.
    timing.now = [clock] {
        const auto now = *clock;
        *clock += 300ms;
        return now;
    };
    EXPECT_EQ(run_task(rt, probe_tcp(address_of(acceptor), timing)), std::chrono::nanoseconds(300ms));
}

TEST_F(TcpProbeTest, RefusedConnectionGivesNoSample) {
    SocketAddress closed;
    {
        auto acceptor = listen_on_loopback(1);
        // The acceptor closes at the end of this scope, so a connect to the saved address is
        // refused.
        closed = address_of(acceptor);
    }
    EXPECT_FALSE(run_task(rt, probe_tcp(closed, kPatient)));
}

// With its one backlog slot taken, the listener drops further handshakes, so the probe's connect can
// only end by the limit.
TEST_F(TcpProbeTest, UnansweredHandshakeEndsAtTheLimit) {
    auto acceptor = listen_on_loopback(0);
    asio::ip::tcp::socket occupant(io);
    // The blocking connect completes into the one backlog slot; the probe's handshake then gets no
    // reply, and the zero limit ends it.
    occupant.connect(acceptor.local_endpoint());
    EXPECT_FALSE(run_task(rt, probe_tcp(address_of(acceptor), {.limit = 0ms})));
}

}  // namespace
}  // namespace velka::games
