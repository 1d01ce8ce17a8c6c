// The start-up thread with its own large stack.
#include "app/large_stack_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <limits>
#include <stdexcept>
#include <thread>

namespace velka::app {
namespace {

TEST(LargeStackThread, RunsTheWorkOnAnotherThreadWithTheRequestedStack) {
    std::size_t stack = 0;
    std::thread::id worker;
    ASSERT_TRUE(run_on_large_stack([&] {
        worker = std::this_thread::get_id();
        pthread_attr_t attributes;
        // pthread_getattr_np reports the running thread's actual stack; the check below is only
        // "at least", since the system may round the requested size up.
        ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
    }));
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_GE(stack, kContextThreadStackBytes);
    EXPECT_EQ(kContextThreadStackBytes, 8388608u);
}

TEST(LargeStackThread, ReportsAThreadThatCannotBeCreated) {
    bool ran = false;
    // No stack of the largest size_t can be allocated, so the thread is never created and the work
    // never runs.
    EXPECT_FALSE(run_on_large_stack([&] { ran = true; }, std::numeric_limits<std::size_t>::max()));
    EXPECT_FALSE(ran);
}

TEST(LargeStackThread, AnEscapingErrorReachesTheCaller) {
    // An exception leaving the work is carried back and rethrown on the calling thread.
    EXPECT_THROW(run_on_large_stack([] { throw std::runtime_error("context"); }), std::runtime_error);
}

}  // namespace
}  // namespace velka::app
