// Calls into a service that may never answer: each caller waits no longer than the limit, a call that
// overran keeps later ones from starting (while it runs, and for a pause after it), and close() releases
// every waiting caller at once.
#include "platform/detached_calls.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace velka::platform {
namespace {

using namespace std::chrono_literals;

// A service call that blocks until the test lets it go. Shared, because an abandoned call outlives the
// caller that gave up on it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;

    void pass() {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    void wait_entered() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

std::function<int()> blocked_on(const std::shared_ptr<Gate>& gate, int answer) {
    return [gate, answer] {
        gate->pass();
        return answer;
    };
}

TEST(DetachedCalls, AnAnsweredCallGivesItsValue) {
    DetachedCalls calls(1h, 1h);
    bool gave_up = false;
    auto answer = calls.run<int>([] { return 42; }, [&] { gave_up = true; });
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, 42);
    EXPECT_FALSE(gave_up);
}

TEST(DetachedCalls, AThrowingCallFails) {
    DetachedCalls calls(1h, 1h);
    auto answer = calls.run<int>([]() -> int { throw std::runtime_error("boom"); });
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), CallFailure::failed);
}

TEST(DetachedCalls, AStuckCallTimesOutAndLaterCallsAreRefusedUntilItReturns) {
    DetachedCalls calls(50ms, 0ms);
    auto gate = std::make_shared<Gate>();
    bool gave_up = false;
    auto stuck = calls.run<int>(blocked_on(gate, 1), [&] { gave_up = true; });
    ASSERT_FALSE(stuck);
    EXPECT_EQ(stuck.error(), CallFailure::timed_out);
    EXPECT_TRUE(gave_up);

    // Not started at all while the stuck one runs: no second thread on a stuck service.
    bool started = false;
    auto refused = calls.run<int>([&] {
        started = true;
        return 2;
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), CallFailure::busy);
    EXPECT_FALSE(started);

    // Once the stuck call has returned by itself, calls go through again.
    gate->release();
    Result<int, CallFailure> later = fail(CallFailure::busy);
    // as long as the stuck call takes to return on a busy machine (ctest's time-out is the limit)
    while (!later && later.error() == CallFailure::busy) {
        later = calls.run<int>([] { return 3; });
        if (!later) std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(later);
    EXPECT_EQ(*later, 3);
}

// A service that honours the cancel returns at once, but it did not answer in time: the calls queued
// behind this one are refused at once for the pause instead of each waiting the whole limit again.
TEST(DetachedCalls, AfterAnOverrunLaterCallsAreRefusedForThePause) {
    DetachedCalls calls(20ms, 1h);
    auto gate = std::make_shared<Gate>();
    auto stuck = calls.run<int>(blocked_on(gate, 1), [gate] { gate->release(); });
    ASSERT_FALSE(stuck);
    EXPECT_EQ(stuck.error(), CallFailure::timed_out);
    for (int i = 0; i < 3; ++i) {
        bool started = false;
        auto refused = calls.run<int>([&] {
            started = true;
            return 2;
        });
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), CallFailure::busy);
        EXPECT_FALSE(started);
    }
}

TEST(DetachedCalls, CloseReleasesAWaitingCallerAtOnceAndRefusesLaterCalls) {
    auto gate = std::make_shared<Gate>();
    std::future<Result<int, CallFailure>> waiting;
    {
        DetachedCalls calls(1h, 1h);
        waiting = std::async(std::launch::async, [&] { return calls.run<int>(blocked_on(gate, 1)); });
        gate->wait_entered();
        calls.close();
        // Without the close this caller would wait an hour.
        const auto answer = waiting.get();
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error(), CallFailure::closed);

        const auto later = calls.run<int>([] { return 2; });
        ASSERT_FALSE(later);
        EXPECT_EQ(later.error(), CallFailure::closed);
    }
    // The abandoned call still has all it needs after its owner is gone.
    gate->release();
}

}  // namespace
}  // namespace velka::platform
