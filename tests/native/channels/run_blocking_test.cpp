#include "runtime/runtime.hpp"

#include "run_on.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace velka::runtime {
namespace {

asio::awaitable<long> count_inside(Runtime& rt, std::shared_ptr<int> shared) {
    auto work = [shared] { return shared.use_count(); };
    co_return co_await run_blocking(rt.blocking_pool(), std::move(work));
}

// Each copy of a captured shared_ptr is released exactly once: a compiler fault with closures made
// inside a co_await once released one of them twice and freed the object under its other owners.
TEST(RunBlocking, ReleasesWhatTheWorkCapturedExactlyOnce) {
    Runtime rt({.workers = 2, .blocking_threads = 1});
    auto shared = std::make_shared<int>(1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(test::run_on(rt, count_inside(rt, shared)), 2);
        // The answer arrives before the coroutine's frame, which holds a copy, is gone on its worker:
        // wait (bounded) for the count to settle. A double release never settles back at one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (shared.use_count() != 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(shared.use_count(), 1);
    }
}

}  // namespace
}  // namespace velka::runtime
