/*
 * Tests the one-shot channel: a single value handed from a sender to a receiver whose wait is a
 * coroutine. Each case covers one order of events: the value is sent before the wait, during it
 * from another thread, the sender is dropped, the receiver is dropped, or the wait loses or wins a
 * race under asio's || operator. run_on drives each wait on the runtime and returns its optional,
 * where nullopt means nothing will arrive.
 */
#include "runtime/one_shot.hpp"

#include "run_on.hpp"

#include <gtest/gtest.h>

#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <variant>

namespace velka::runtime {
namespace {

using namespace asio::experimental::awaitable_operators;
using test::run_on;

// A zero-delay timer that finishes almost at once, to beat a wait that has nothing to receive.
asio::awaitable<void> yield_now() {
    asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::milliseconds(0));
    co_await timer.async_wait(asio::use_awaitable);
}

asio::awaitable<std::optional<std::string>> wait_for(OneShotReceiver<std::string>& receiver) {
    co_return co_await receiver.wait();
}

// The wait loses a race against a branch that is done at once; it must take nothing with it.
asio::awaitable<bool> wait_loses_race(OneShotReceiver<std::string>& receiver) {
    // Index 1 means the timer finished first and the wait was cancelled.
    auto outcome = co_await (receiver.wait() || yield_now());
    co_return outcome.index() == 1;
}

asio::awaitable<std::optional<std::string>> send_from_elsewhere_then_wait(
    OneShotSender<std::string>& sender, OneShotReceiver<std::string>& receiver) {
    // The sender is captured by reference, so the thread is joined before the coroutine returns.
    // The send may land before the wait starts or while it is suspended.
    std::thread other([&sender] { sender.send("late"); });
    auto value = co_await receiver.wait();
    other.join();
    co_return value;
}

asio::awaitable<std::optional<std::string>> wait_or_an_hour(OneShotReceiver<std::string>& receiver) {
    asio::steady_timer hour(co_await asio::this_coro::executor, std::chrono::hours(1));
    auto outcome = co_await (receiver.wait() || hour.async_wait(asio::use_awaitable));
    // Returns the string "timer" when the timer wins, so the test's comparison fails visibly.
    if (outcome.index() != 0) co_return "timer";
    co_return std::get<0>(outcome);
}

TEST(OneShot, DeliversTheValueSentBeforeOrWhileWaiting) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    {
        auto [sender, receiver] = make_one_shot<std::string>();
        // The receiver is still alive, so the send is accepted.
        EXPECT_TRUE(sender.send("early"));
        EXPECT_EQ(run_on(rt, wait_for(receiver)), "early");
        // A value is taken once; afterwards the channel is spent.
        EXPECT_EQ(run_on(rt, wait_for(receiver)), std::nullopt);
    }
    {
        auto [sender, receiver] = make_one_shot<std::string>();
        EXPECT_EQ(run_on(rt, send_from_elsewhere_then_wait(sender, receiver)), "late");
    }
}

TEST(OneShot, ADroppedSenderWakesTheReceiverWithNothing) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    auto [sender, receiver] = make_one_shot<std::string>();
    // The sender is destroyed on another thread while the wait may already be suspended.
    std::thread dropper(
        [s = std::move(sender)]() mutable { OneShotSender<std::string> gone = std::move(s); });
    EXPECT_EQ(run_on(rt, wait_for(receiver)), std::nullopt);
    dropper.join();
}

TEST(OneShot, SendAnswersFalseOnceTheReceiverIsGone) {
    auto [sender, receiver] = make_one_shot<std::string>();
    { OneShotReceiver<std::string> gone = std::move(receiver); }
    // With no receiver the send answers false.
    EXPECT_FALSE(sender.send("nobody"));
    // A sender is used up by its send, whatever the answer.
    EXPECT_FALSE(sender.valid());
    EXPECT_FALSE(sender.send("again"));
}

TEST(OneShot, ACancelledWaitLeavesTheChannelForTheNextWait) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    auto [sender, receiver] = make_one_shot<std::string>();
    // After the cancelled wait, a later send and wait still deliver the value.
    EXPECT_TRUE(run_on(rt, wait_loses_race(receiver)));
    EXPECT_TRUE(sender.send("kept"));
    EXPECT_EQ(run_on(rt, wait_for(receiver)), "kept");
}

TEST(OneShot, AValueSentBeforeARaceWinsIt) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    auto [sender, receiver] = make_one_shot<std::string>();
    EXPECT_TRUE(sender.send("now"));
    // The value is already in place, so the wait wins the race at once rather than after the
    // hour-long timer.
    EXPECT_EQ(run_on(rt, wait_or_an_hour(receiver)), "now");
}

}  // namespace
}  // namespace velka::runtime
