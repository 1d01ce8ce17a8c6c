/*
 * Tests the A2S probe in two parts: first the checks on which datagrams count as an answer and on
 * the query constant, then whole probes run on a Runtime against a ScriptedUdpServer on loopback.
 * Each probe test scripts the server's replies and runs probe_a2s to completion through run_task.
 * It then checks the Sample returned and, where it matters, the datagrams the server saw. A
 * ProbeTiming drives the timing: its limit ends a silent wait, and its optional now function
 * replaces the clock.
 */
#include "games/a2s_probe.hpp"

#include "run_task.hpp"
#include "scripted_udp_server.hpp"

#include <gtest/gtest.h>

#include <asio/ip/udp.hpp>

#include <chrono>
#include <future>

namespace velka::games {
namespace {

using testing::Datagram;
using testing::run_task;
using testing::ScriptedUdpServer;
using namespace std::chrono_literals;

// Long enough never to end a test that gets its answer; tests that need the limit to pass set it to 0.
const ProbeTiming kPatient{.limit = 10s};

// Passes is_a2s_answer, as the table below checks; the probe tests only need it recognised, not
// parsed.
const Datagram kInfoReply = {0xFF, 0xFF, 0xFF, 0xFF, 0x49, 0x11, 'n', 'a', 'm', 'e', 0x00};
// Also accepted by is_a2s_answer; the probe tests use it to show that such a reply ends the wait
// without the probe sending anything more.
const Datagram kChallenge = {0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x0A, 0x0B, 0x0C, 0x0D};

Datagram query() {
    // Copies the request constant into a Datagram so it can be compared with what the server
    // recorded.
    return Datagram(kA2sInfoQuery.begin(), kA2sInfoQuery.end());
}

TEST(IsA2sAnswer, OnlySinglePacketChallengeOrInfoReplies) {
    struct AnswerCase {
        Datagram datagram;
        bool answer;
    };
    // The cases mark the shape of an answer: at least five bytes, the first four all 0xFF (one
    // 0xFE in any of them fails), and only some values in the fifth byte. A bare five-byte
    // datagram with nothing after it still counts.
    const AnswerCase cases[] = {
        {kInfoReply, true},
        {kChallenge, true},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x49}, true},
        {{0xFE, 0xFF, 0xFF, 0xFF, 0x49, 0x00}, false},  // split reply
        {{0xFF, 0xFF, 0xFF, 0xFF}, false},              // 4 bytes
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x6D, 0x00}, false},  // old GoldSrc reply
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x44, 0x00}, false},  // player list
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x45, 0x00}, false},  // rules
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x54, 0x00}, false},  // the query itself
        {{0xFF, 0xFF, 0xFE, 0xFF, 0x49, 0x00}, false},
        {{}, false},
    };
    for (const AnswerCase& c : cases) {
        EXPECT_EQ(is_a2s_answer(c.datagram), c.answer) << c.datagram.size() << " bytes";
    }
}

TEST(A2sInfoQuery, IsTheTwentyFiveByteSourceEngineRequest) {
    // Drops the first five bytes and the final 0x00, so text holds only the bytes between them; 25
    // bytes less 6 leaves 19, the length of the expected string.
    const std::string text(kA2sInfoQuery.begin() + 5, kA2sInfoQuery.end() - 1);
    EXPECT_EQ(kA2sInfoQuery.size(), 25u);
    EXPECT_EQ(text, "Source Engine Query");
    EXPECT_EQ(kA2sInfoQuery[4], 0x54);
    EXPECT_EQ(kA2sInfoQuery[24], 0x00);
}

class A2sProbeTest : public ::testing::Test {
  protected:
    // Two workers and one blocking thread; each probe test runs its coroutine here and blocks the
    // test thread on the result.
    runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};

    Sample probe(const ScriptedUdpServer& server, const ProbeTiming& timing = kPatient) {
        return run_task(rt, probe_a2s(server.address(), timing));
    }
};

TEST_F(A2sProbeTest, InfoReplyIsTimedAndTheQueryIsSentOnce) {
    ScriptedUdpServer server([](const Datagram&) { return std::vector<Datagram>{kInfoReply}; });
    const Sample sample = probe(server);
    ASSERT_TRUE(sample);
    EXPECT_GT(*sample, 0ns);
    // Exactly one datagram reached the server, so the probe sent its query once and did not repeat
    // it.
    EXPECT_EQ(server.received(), std::vector<Datagram>{query()});
}

TEST_F(A2sProbeTest, ChallengeCountsAsTheAnswerAndIsNotAnswered) {
    ScriptedUdpServer server([](const Datagram&) { return std::vector<Datagram>{kChallenge}; });
    EXPECT_TRUE(probe(server));
    // The server saw only the query: the probe takes the challenge as the answer and sends nothing
    // back in reply to it.
    EXPECT_EQ(server.received(), std::vector<Datagram>{query()});
}

TEST_F(A2sProbeTest, OtherDatagramsAreSkippedUntilAnAnswerComes) {
    ScriptedUdpServer server([](const Datagram&) {
        // Each received query gets all five replies in this order; the probe must pass over the
        // first four, which is_a2s_answer rejects, and stop at kInfoReply.
        return std::vector<Datagram>{{0xFE, 0xFF, 0xFF, 0xFF, 0x49, 0x00},
                                     {0xFF, 0xFF, 0xFF, 0xFF},
                                     {0xFF, 0xFF, 0xFF, 0xFF, 0x6D, 0x00},
                                     {},
                                     kInfoReply};
    });
    EXPECT_TRUE(probe(server));
}

TEST_F(A2sProbeTest, SampleIsReadFromTheInjectedClock) {
    ScriptedUdpServer server([](const Datagram&) { return std::vector<Datagram>{kInfoReply}; });
    auto clock = std::make_shared<std::chrono::steady_clock::time_point>();
    ProbeTiming timing = kPatient;
    // Each call returns the current value, then moves it on by 12.9 ms, so two consecutive reads
    // differ by exactly 12'900us. The sample equals that only if the probe takes its start and end
    // from back-to-back calls.
    timing.now = [clock] {
        const auto now = *clock;
        *clock += 12'900us;
        return now;
    };
    EXPECT_EQ(probe(server, timing), std::chrono::nanoseconds(12'900us));
}

TEST_F(A2sProbeTest, SilenceGivesNoSampleWhenTheLimitPasses) {
    ScriptedUdpServer server([](const Datagram&) { return std::vector<Datagram>{}; });
    // The server never replies, so only the zero limit can end the probe.
    EXPECT_FALSE(probe(server, {.limit = 0ms}));
}

// The server holds its reply until the probe has given up; a probe that ignored its limit would get the
// reply after the fallback below and fail the test instead of hanging.
TEST_F(A2sProbeTest, ReplyAfterTheLimitDoesNotCount) {
    std::promise<void> probe_done;
    auto done = probe_done.get_future().share();
    ScriptedUdpServer server([done](const Datagram&) {
        done.wait_for(5s);
        return std::vector<Datagram>{kInfoReply};
    });
    const Sample sample = probe(server, {.limit = 0ms});
    // Set only after the probe has returned. The server thread, still blocked in its script, can
    // then reply and return before the destructor joins it, instead of waiting out the 5 s.
    probe_done.set_value();
    EXPECT_FALSE(sample);
}

TEST_F(A2sProbeTest, ClosedPortGivesNoSample) {
    SocketAddress closed;
    {
        // Destroying the server at the end of this scope closes its socket, leaving an address
        // with nothing bound to it.
        ScriptedUdpServer gone([](const Datagram&) { return std::vector<Datagram>{}; });
        closed = gone.address();
    }
    // The port unreachable answer ends the wait long before the limit.
    EXPECT_FALSE(run_task(rt, probe_a2s(closed, kPatient)));
}

TEST_F(A2sProbeTest, Ipv6Target) {
    std::error_code error;
    asio::io_context probe_context;
    asio::ip::udp::socket check(probe_context);
    check.open(asio::ip::udp::v6(), error);
    // Binding a throwaway socket to the IPv6 loopback first lets a machine without one skip the
    // test rather than fail inside the server's constructor.
    if (!error) check.bind({asio::ip::address_v6::loopback(), 0}, error);
    if (error) GTEST_SKIP() << "no IPv6 loopback on this machine";

    ScriptedUdpServer server([](const Datagram&) { return std::vector<Datagram>{kInfoReply}; },
                             asio::ip::address_v6::loopback());
    EXPECT_TRUE(probe(server));
}

}  // namespace
}  // namespace velka::games
