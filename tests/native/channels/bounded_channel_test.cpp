/*
 * Tests a capacity-bounded channel, one-shot replies and a permit pool on a runtime with two
 * workers. Each channel operation is wrapped in a small coroutine so run_on can drive it and hand
 * its result back. Sends that may have to wait run as detached tasks instead and report through a
 * std::promise, which lets the test thread see that a send is still pending. A Message carries a
 * one-shot reply sender, so a message destroyed inside the channel shows up as its reply receiver
 * hearing nothing.
 */
#include "runtime/bounded_channel.hpp"
#include "runtime/one_shot.hpp"
#include "runtime/permit_pool.hpp"

#include "run_on.hpp"

#include <gtest/gtest.h>

#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <vector>

namespace velka::runtime {
namespace {

using namespace asio::experimental::awaitable_operators;
using test::run_on;

// A message that tells its sender whether it was read or thrown away, like a callback with its reply.
struct Message {
    // Lets the test check that messages come out in the order they were sent.
    int number = 0;
    // Travels with the message, so if the channel destroys the message this sender goes with it.
    OneShotSender<bool> reply;
};

asio::awaitable<bool> send(BoundedSender<int>& sender, int value) {
    co_return co_await sender.send(value);
}

asio::awaitable<std::optional<int>> receive(BoundedReceiver<int>& receiver) {
    co_return co_await receiver.receive();
}

asio::awaitable<void> yield_now() {
    asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::milliseconds(0));
    co_await timer.async_wait(asio::use_awaitable);
}

// Races a receive on an empty channel against a zero-delay timer; index 1 means the timer won and
// the receive was cancelled.
asio::awaitable<bool> receive_loses_race(BoundedReceiver<int>& receiver) {
    auto outcome = co_await (receiver.receive() || yield_now());
    co_return outcome.index() == 1;
}

// Sends on its own task and reports the answer through a promise.
asio::awaitable<void> send_and_report(BoundedSender<Message> sender, Message message,
                                      std::promise<bool>& answer) {
    answer.set_value(co_await sender.send(std::move(message)));
}

asio::awaitable<std::optional<Message>> receive_message(BoundedReceiver<Message>& receiver) {
    co_return co_await receiver.receive();
}

asio::awaitable<std::optional<bool>> wait_reply(OneShotReceiver<bool>& reply) {
    co_return co_await reply.wait();
}

TEST(BoundedChannel, QueuesInOrderAndEndsAfterTheLastSender) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    // Capacity 4. The clone is a second sender, so the channel stays open until both are gone.
    auto [sender, receiver] = make_bounded_channel<int>(4);
    auto clone = sender;
    EXPECT_TRUE(run_on(rt, send(sender, 1)));
    EXPECT_TRUE(run_on(rt, send(clone, 2)));
    { BoundedSender<int> gone = std::move(sender); }
    { BoundedSender<int> gone = std::move(clone); }
    EXPECT_EQ(run_on(rt, receive(receiver)), 1);
    EXPECT_EQ(run_on(rt, receive(receiver)), 2);
    // Both senders are destroyed and the queue is drained, so the receive reports the end of the
    // channel.
    EXPECT_EQ(run_on(rt, receive(receiver)), std::nullopt);
}

TEST(BoundedChannel, AFullChannelMakesTheNextSendWaitForRoom) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    auto [sender, receiver] = make_bounded_channel<Message>(4);
    std::vector<OneShotReceiver<bool>> replies;
    // The fifth message goes into a channel of capacity 4 that already holds four.
    std::vector<std::promise<bool>> answers(5);
    for (int i = 0; i < 5; ++i) {
        auto [reply_sender, reply_receiver] = make_one_shot<bool>();
        replies.push_back(std::move(reply_receiver));
        spawn_detached(rt.executor(),
                       send_and_report(sender, Message{i, std::move(reply_sender)}, answers[i]));
        // Sends 0 to 3 fit, so each answer arrives at once. Waiting for each one in turn keeps the
        // queue order equal to i.
        if (i < 4) {
            EXPECT_TRUE(answers[i].get_future().get());
        }
    }
    auto fifth = answers[4].get_future();
    // Twenty milliseconds with no answer is taken as the fifth send waiting for room.
    EXPECT_EQ(fifth.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    auto first = run_on(rt, receive_message(receiver));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->number, 0);
    // Taking message 0 frees one slot, so the waiting send completes with true.
    EXPECT_TRUE(fifth.get());
}

TEST(BoundedChannel, DroppingTheReceiverDiscardsQueuedMessagesAndRefusesWaitingSends) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    // Capacity 1: message 1 fills the channel and message 2 has to wait.
    auto [sender, receiver] = make_bounded_channel<Message>(1);
    auto [queued_reply, queued_reply_receiver] = make_one_shot<bool>();
    auto [waiting_reply, waiting_reply_receiver] = make_one_shot<bool>();
    std::promise<bool> queued, waiting;
    spawn_detached(rt.executor(), send_and_report(sender, Message{1, std::move(queued_reply)}, queued));
    EXPECT_TRUE(queued.get_future().get());
    spawn_detached(rt.executor(), send_and_report(sender, Message{2, std::move(waiting_reply)}, waiting));
    auto waiting_answer = waiting.get_future();
    EXPECT_EQ(waiting_answer.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);

    { BoundedReceiver<Message> gone = std::move(receiver); }

    // Dropping the receiver wakes the waiting send with false.
    EXPECT_FALSE(waiting_answer.get());
    // Both messages were destroyed with their reply senders: the waiting sides hear "gone".
    EXPECT_EQ(run_on(rt, wait_reply(queued_reply_receiver)), std::nullopt);
    EXPECT_EQ(run_on(rt, wait_reply(waiting_reply_receiver)), std::nullopt);
    std::promise<bool> late;
    auto [late_reply, late_reply_receiver] = make_one_shot<bool>();
    // A send after the receiver is gone is refused at once.
    spawn_detached(rt.executor(), send_and_report(sender, Message{3, std::move(late_reply)}, late));
    EXPECT_FALSE(late.get_future().get());
}

TEST(BoundedChannel, ACancelledReceiveTakesNothing) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    auto [sender, receiver] = make_bounded_channel<int>(4);
    // After the cancelled receive, the value 7 is still delivered, so the cancelled receive took
    // nothing from the channel.
    EXPECT_TRUE(run_on(rt, receive_loses_race(receiver)));
    EXPECT_TRUE(run_on(rt, send(sender, 7)));
    EXPECT_EQ(run_on(rt, receive(receiver)), 7);
}

// A pool of two: a third try_acquire fails until one permit is released.
TEST(PermitPool, GivesOutItsPermitsAndTakesThemBack) {
    PermitPool pool(2);
    auto a = pool.try_acquire();
    auto b = pool.try_acquire();
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(pool.try_acquire());
    a.reset();
    // Releasing permit a returns it to the pool.
    EXPECT_EQ(pool.available(), 1u);
    auto c = pool.try_acquire();
    EXPECT_TRUE(c);
    // A permit may outlive its pool.
    std::optional<Permit> survivor;
    {
        // This pool is destroyed at the end of the block while survivor still holds its permit;
        // the reset below then releases that permit after the pool is gone.
        PermitPool short_lived(1);
        survivor = short_lived.try_acquire();
    }
    survivor.reset();
}

}  // namespace
}  // namespace velka::runtime
