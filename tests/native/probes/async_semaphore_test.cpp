/*
 * Tests AsyncSemaphore and its move-only Permit. try_acquire hands out a permit without waiting or
 * returns nothing, acquire is awaited on a Runtime, and destroying a permit gives it back.
 * Coroutines are started with spawn_detached or run_task and report through promises, so the test
 * thread can wait for them before checking available() and waiting().
 */
#include "runtime/async_semaphore.hpp"

#include "run_task.hpp"

#include <gtest/gtest.h>

#include <asio/experimental/awaitable_operators.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

namespace velka::runtime {
namespace {

using testing::run_task;
using Permit = AsyncSemaphore::Permit;

TEST(AsyncSemaphore, TryAcquireTakesFreePermitsAndTheyComeBack) {
    AsyncSemaphore semaphore(2);
    auto first = semaphore.try_acquire();
    auto second = semaphore.try_acquire();
    ASSERT_TRUE(first && second);
    // Both permits are out, so a third try returns nothing rather than waiting.
    EXPECT_FALSE(semaphore.try_acquire());
    first.reset();
    EXPECT_EQ(semaphore.available(), 1u);
    // Moving leaves second holding an emptied permit; resetting it returns nothing, so the count
    // stays at the 1 freed by first.
    Permit moved = std::move(*second);
    second.reset();
    EXPECT_EQ(semaphore.available(), 1u);  // a moved-from permit gives nothing back
}

TEST(AsyncSemaphore, WaitersAreServedInArrivalOrder) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    AsyncSemaphore semaphore(1);
    auto held = semaphore.try_acquire();
    ASSERT_TRUE(held);

    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::promise<void>> done(3);
    for (int i = 0; i < 3; ++i) {
        // State goes in as coroutine parameters, which live in the frame. Each task holds its
        // permit only inside the inner block, so the permit is back before finished is set.
        spawn_detached(rt.executor(),
                       [](AsyncSemaphore& s, int id, std::mutex& m, std::vector<int>& out,
                          std::promise<void>& finished) -> asio::awaitable<void> {
                           {
                               Permit permit = co_await s.acquire();
                               std::lock_guard lock(m);
                               out.push_back(id);
                           }
                           finished.set_value();
                       }(semaphore, i, mutex, order, done[static_cast<std::size_t>(i)]));
        // Queue them one by one so that arrival order is known.
        while (semaphore.waiting() != static_cast<std::size_t>(i + 1)) std::this_thread::yield();
    }
    EXPECT_FALSE(semaphore.try_acquire());  // nobody jumps the queue
    // Releasing the only permit starts a chain: each waiter in turn takes it and returns it on
    // leaving its block, so tasks 0, 1 and 2 run one after another.
    held.reset();
    for (auto& d : done) d.get_future().wait();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(semaphore.available(), 1u);
}

TEST(AsyncSemaphore, CancelledWaitLeavesTheQueueAndTakesNoPermit) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    AsyncSemaphore semaphore(1);
    auto held = semaphore.try_acquire();
    // Races acquire against a timer that expires at once; with the permit held the timer wins, and
    // the || operator cancels the pending acquire.
    const bool got_permit = run_task(rt, [](AsyncSemaphore& s) -> asio::awaitable<bool> {
        using namespace asio::experimental::awaitable_operators;
        asio::steady_timer now(co_await asio::this_coro::executor, std::chrono::milliseconds(0));
        auto first = co_await (s.acquire() || now.async_wait(asio::use_awaitable));
        co_return first.index() == 0;
    }(semaphore));
    EXPECT_FALSE(got_permit);
    // The cancelled waiter has left the queue, so the release below returns the permit to the free
    // count rather than to it.
    EXPECT_EQ(semaphore.waiting(), 0u);
    held.reset();
    EXPECT_EQ(semaphore.available(), 1u);
}

TEST(AsyncSemaphore, NeverMoreHoldersThanPermits) {
    Runtime rt({.workers = 4, .blocking_threads = 1});
    AsyncSemaphore semaphore(4);
    std::atomic<int> holders{0};
    std::atomic<int> most{0};
    constexpr int kTasks = 64;
    std::vector<std::promise<void>> done(kTasks);
    for (auto& d : done) {
        spawn_detached(rt.executor(),
                       [](AsyncSemaphore& s, std::atomic<int>& now, std::atomic<int>& peak,
                          std::promise<void>& finished) -> asio::awaitable<void> {
                           {
                               Permit permit = co_await s.acquire();
                               const int count = ++now;
                               int seen = peak.load();
                               // Raises peak to count unless a larger value is already stored;
                               // compare_exchange_weak reloads seen on each failure, so the loop
                               // also ends once seen reaches count.
                               while (count > seen && !peak.compare_exchange_weak(seen, count)) {
                               }
                               // Let other tasks run while the permit is held.
                               co_await asio::post(co_await asio::this_coro::executor, asio::use_awaitable);
                               --now;
                           }
                           finished.set_value();
                       }(semaphore, holders, most, d));
    }
    for (auto& d : done) d.get_future().wait();
    // At most four may hold permits at once; nothing forces the tasks to overlap, so the lower
    // bound can only be 1.
    EXPECT_LE(most.load(), 4);
    EXPECT_GE(most.load(), 1);
    EXPECT_EQ(semaphore.available(), 4u);
}

TEST(AsyncSemaphore, PermitMayOutliveTheSemaphore) {
    std::optional<Permit> permit;
    {
        AsyncSemaphore semaphore(1);
        permit = semaphore.try_acquire();
    }
    // The permit is released after its semaphore is gone; the test passes if that release neither
    // crashes nor touches the freed semaphore.
    permit.reset();
}

}  // namespace
}  // namespace velka::runtime
