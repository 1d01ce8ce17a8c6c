// Work handed to the GLib main thread runs there, in posting order, and never inside the caller.
#include "platform/gtk/glib_main_thread.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace velka::platform::gtk {
namespace {

// Five items are posted from another thread while this thread runs the loop. The quit is posted
// last, so the loop returns only after the earlier items if posting order holds. The vectors are
// read only after join.
TEST(GlibMainThread, RunsPostedWorkOnTheLoopThreadInOrder) {
    GlibMainThread main_thread;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    const auto loop_thread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> threads;

    std::thread poster([&] {
        for (int i = 0; i < 5; ++i) {
            main_thread.post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
        main_thread.post([loop] { g_main_loop_quit(loop); });
    });
    g_main_loop_run(loop);
    poster.join();
    g_main_loop_unref(loop);

    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const auto& id : threads) EXPECT_EQ(id, loop_thread);
}

// Posting from the loop thread does not run the work at once. The non-blocking iterations then
// dispatch everything pending until none is left.
TEST(GlibMainThread, WorkPostedFromTheLoopThreadRunsLater) {
    GlibMainThread main_thread;
    bool ran = false;
    main_thread.post([&] { ran = true; });
    EXPECT_FALSE(ran);
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_TRUE(ran);
}

// A throw from one item does not stop the loop from dispatching the next one.
TEST(GlibMainThread, AnEscapingErrorStaysOutOfTheLoop) {
    GlibMainThread main_thread;
    bool after = false;
    main_thread.post([] { throw std::runtime_error("work failed"); });
    main_thread.post([&] { after = true; });
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_TRUE(after);
}

}  // namespace
}  // namespace velka::platform::gtk
