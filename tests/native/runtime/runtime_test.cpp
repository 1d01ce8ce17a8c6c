#include "runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <asio/steady_timer.hpp>

#include <asio/post.hpp>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velka::runtime {
namespace {

// Coroutines take what they use as parameters: a lambda's captures would dangle once the temporary
// closure is gone, while the coroutine frame keeps its parameters alive.
asio::awaitable<void> blocking_round_trip(Runtime& rt, std::promise<std::pair<int, bool>>& done) {
    const auto worker = std::this_thread::get_id();
    const auto blocking_thread =
        co_await run_blocking(rt.blocking_pool(), [] { return std::this_thread::get_id(); });
    const int value = co_await run_blocking(rt.blocking_pool(), [] { return 42; });
    done.set_value({value, blocking_thread != worker});
}

asio::awaitable<void> throw_from_blocking_pool(Runtime& rt) {
    co_await run_blocking(rt.blocking_pool(), []() -> int { throw std::runtime_error("boom"); });
}

asio::awaitable<void> fulfil(std::promise<void>& promise) {
    promise.set_value();
    co_return;
}

asio::awaitable<void> wait_an_hour(std::atomic<bool>& finished) {
    asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::hours(1));
    co_await timer.async_wait(asio::use_awaitable);
    finished = true;
}

TEST(Runtime, BlockingWorkRunsOffTheWorkersAndResumesWithItsResult) {
    Runtime rt({.workers = 2, .blocking_threads = 2});
    std::promise<std::pair<int, bool>> done;
    spawn_detached(rt.executor(), blocking_round_trip(rt, done));
    auto [value, elsewhere] = done.get_future().get();
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(elsewhere);
}

TEST(Runtime, ExceptionsNeverEscapeATaskAndReachTheReporter) {
    std::promise<std::string> reported;
    set_unhandled_task_error([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reported.set_value(e.what());
        }
    });
    {
        Runtime rt({.workers = 1, .blocking_threads = 1});
        spawn_detached(rt.executor(), throw_from_blocking_pool(rt));
        EXPECT_EQ(reported.get_future().get(), "boom");
        // The worker is still serving after the failure.
        std::promise<void> later;
        spawn_detached(rt.executor(), fulfil(later));
        later.get_future().get();
    }
    set_unhandled_task_error(nullptr);
}

TEST(Runtime, StopDropsPendingTimersWithoutHanging) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    std::atomic<bool> finished{false};
    spawn_detached(rt.executor(), wait_an_hour(finished));
    rt.stop();
    rt.stop();
    EXPECT_FALSE(finished);
}

// Blocking work that waits on something outside (a service that may never answer) is released by a
// stop hook before the blocking pool is joined; without the hook this stop() would never return.
TEST(Runtime, StopRunsItsHooksBeforeJoiningTheBlockingPool) {
    Runtime rt({.workers = 1, .blocking_threads = 1});
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    asio::post(rt.blocking_pool(), [&] {
        std::unique_lock lock(mutex);
        started = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started; });
    }
    std::vector<int> order;
    rt.on_stop([&] { order.push_back(1); });
    rt.on_stop([&] {
        order.push_back(2);
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    });
    rt.stop();
    rt.stop();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace velka::runtime
