/*
 * Tests WindowStateKeeper, which holds one saved record per window label and replays it onto a
 * window through StateWindow calls that FakeStateWindow logs as text. restore applies a record in
 * a fixed order, or records the window as it is when there is no usable record. moved, resized and
 * close_requested then keep that record current, and states_to_save refreshes the records of open
 * windows before they are written. saved_rectangle_touches decides whether a saved position is
 * applied at all: some corner of the saved rectangle must lie on a monitor, and the sums are
 * checked so that 32-bit wraparound cannot produce a false hit.
 */
#include "desktop/window_state_keeper.hpp"
#include "desktop/window_state_rules.hpp"
#include "fake_state_window.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <limits>

namespace velka::desktop {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A normal, unmaximized record whose previous position differs from its current one, so a test can
// tell which pair restore used.
WindowState saved_normal() {
    WindowState state;
    state.width = 1000;
    state.height = 700;
    state.x = 100;
    state.y = 50;
    state.prev_x = 90;
    state.prev_y = 40;
    return state;
}

TEST(WindowStateRestore, AppliesASavedRecordInOrderThenShowsAndFocuses) {
    WindowStateKeeper keeper({{"main", saved_normal()}});
    FakeStateWindow window;
    ASSERT_TRUE(keeper.restore(window));
    // Decoration comes first, then position, size and fullscreen; show and set_focus come only
    // after every setting has gone through.
    EXPECT_THAT(window.calls,
                ElementsAre("set_decorated(1)", "set_outer_position(100,50)", "set_inner_size(1000x700)",
                            "set_fullscreen(0)", "show", "set_focus"));
    // Restoring leaves the record exactly as it was saved.
    EXPECT_EQ(keeper.record("main"), saved_normal());
}

TEST(WindowStateRestore, WithoutARecordRecordsTheWindowAndShowsIt) {
    WindowStateKeeper keeper({});
    FakeStateWindow window;
    window.decorated = false;
    ASSERT_TRUE(keeper.restore(window));
    // With no record nothing is applied; the window is only shown and focused.
    EXPECT_THAT(window.calls, ElementsAre("show", "set_focus"));
    // 1180x760 at 40,30 is the fake window's own geometry, which restore copies into the new
    // record.
    WindowState expected;
    expected.width = 1180;
    expected.height = 760;
    expected.x = 40;
    expected.y = 30;
    expected.visible = false;  // as the window was when it was recorded
    expected.decorated = false;
    EXPECT_EQ(keeper.record("main"), expected);
}

TEST(WindowStateRestore, TheDefaultRecordCountsAsNoRecord) {
    // A record equal to WindowState{} is treated like a missing one and is replaced by the
    // window's values, which is why the width becomes 1180.
    WindowStateKeeper keeper({{"main", WindowState{}}});
    FakeStateWindow window;
    ASSERT_TRUE(keeper.restore(window));
    EXPECT_THAT(window.calls, ElementsAre("show", "set_focus"));
    EXPECT_EQ(keeper.record("main")->width, 1180u);
}

TEST(WindowStateRestore, AllZeroAndAllFalseIsAppliedAndNotShown) {
    // This record differs from the default only in visible and decorated, so it counts as real and
    // is applied. Because visible is false, the window is neither shown nor focused.
    WindowState bare;
    bare.visible = false;
    bare.decorated = false;
    WindowStateKeeper keeper({{"main", bare}});
    FakeStateWindow window;
    ASSERT_TRUE(keeper.restore(window));
    EXPECT_THAT(window.calls, ElementsAre("set_decorated(0)", "set_outer_position(0,0)",
                                          "set_inner_size(0x0)", "set_fullscreen(0)"));
}

TEST(WindowStateRestore, AMaximizedWindowGoesBackToItsPreviousPositionThenMaximizes) {
    WindowState state = saved_normal();
    state.maximized = true;
    WindowStateKeeper keeper({{"main", state}});
    FakeStateWindow window;
    ASSERT_TRUE(keeper.restore(window));
    // With maximized set, the position comes from prev_x and prev_y (90,40) rather than x and y
    // (100,50). maximize follows the size, so the window keeps a normal geometry to return to.
    EXPECT_THAT(window.calls,
                ElementsAre("set_decorated(1)", "set_outer_position(90,40)", "set_inner_size(1000x700)",
                            "maximize", "set_fullscreen(0)", "show", "set_focus"));
}

TEST(WindowStateRestore, OffEveryMonitorTheSizeIsRestoredButNotThePosition) {
    WindowState state = saved_normal();
    state.x = 5000;  // the monitor it was on is gone
    WindowStateKeeper keeper({{"main", state}});
    FakeStateWindow window;
    // Each monitor is given by its origin, its full size and its work-area size. Neither monitor
    // spans x 5000, so no corner of the 1000-wide rectangle at 5000,50 lands on one, and
    // set_outer_position is left out.
    window.screens = {{0, 0, 1920, 1080, 1920, 1040}, {-1280, 0, 1280, 1024, 1280, 1024}};
    ASSERT_TRUE(keeper.restore(window));
    EXPECT_THAT(window.calls, ElementsAre("set_decorated(1)", "set_inner_size(1000x700)", "set_fullscreen(0)",
                                          "show", "set_focus"));
}

TEST(WindowStateRestore, SavedInvisibleIsNotShownAndOnlyEnabledFlagsApply) {
    WindowState state = saved_normal();
    state.visible = false;
    state.fullscreen = true;
    {
        WindowStateKeeper keeper({{"main", state}});
        FakeStateWindow window;
        ASSERT_TRUE(keeper.restore(window));
        // A window saved as invisible still gets every setting, fullscreen included, but is
        // neither shown nor focused.
        EXPECT_THAT(window.calls, ElementsAre("set_decorated(1)", "set_outer_position(100,50)",
                                              "set_inner_size(1000x700)", "set_fullscreen(1)"));
    }
    {
        // With only kStateSize and kStateVisible enabled, decoration, position and fullscreen are
        // skipped, and visible false still keeps the window hidden.
        WindowStateKeeper keeper({{"main", state}}, kStateSize | kStateVisible);
        FakeStateWindow window;
        ASSERT_TRUE(keeper.restore(window));
        EXPECT_THAT(window.calls, ElementsAre("set_inner_size(1000x700)"));
    }
}

TEST(WindowStateRestore, TheFirstFailingCallEndsIt) {
    WindowStateKeeper keeper({{"main", saved_normal()}});
    FakeStateWindow window;
    window.failing = "set_outer_position";
    const auto restored = keeper.restore(window);
    ASSERT_FALSE(restored);
    // The error names the call that failed, and nothing after that call is attempted, not even
    // show.
    EXPECT_EQ(restored.error(), "set_outer_position failed");
    EXPECT_THAT(window.calls, ElementsAre("set_decorated(1)", "set_outer_position(100,50)"));

    // A window whose values cannot be read gets no record.
    WindowStateKeeper empty({});
    FakeStateWindow unreadable;
    // Reading the window for a new record fails before anything is applied. The call list stays
    // empty, which shows that reads are not logged, and no record is created.
    unreadable.failing = "is_fullscreen";
    EXPECT_FALSE(empty.restore(unreadable));
    EXPECT_FALSE(empty.record("main").has_value());
    EXPECT_THAT(unreadable.calls, IsEmpty());
}

// One corner case: the saved rectangle, one monitor, and whether the two touch.
struct CornerCase {
    const char* name;
    WindowState state;
    MonitorArea monitor;
    bool touches;
};

// Test names carry the case name; the default would print the case as raw bytes.
void PrintTo(const CornerCase& c, std::ostream* out) {
    *out << c.name;
}

// Sets only position and size; every other field keeps its default.
WindowState rectangle(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height) {
    WindowState state;
    state.x = x;
    state.y = y;
    state.width = width;
    state.height = height;
    return state;
}

class SavedRectangle : public ::testing::TestWithParam<CornerCase> {};

TEST_P(SavedRectangle, TouchesAMonitorWhenACornerIsOnIt) {
    EXPECT_EQ(saved_rectangle_touches(GetParam().state, GetParam().monitor), GetParam().touches);
}

// The bounds of the 32-bit fields, used to push sums past what 32 bits can hold.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::uint32_t kMaxSize = std::numeric_limits<std::uint32_t>::max();

// Monitor edges are half-open: the left and top edges belong to the monitor, the right and bottom
// edges do not. In only_bottom_right_corner_on_it the corners are at -700,-500 and 100,100, and
// only 100,100 lies in [0,1920) by [0,1080). In x_plus_width_past_32_bits, kMax-50+100 would wrap
// to kMin+49 and fall on the monitor there; the expected false shows the sum is taken without
// wraparound.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedRectangle,
    ::testing::Values(
        CornerCase{"inside", rectangle(100, 100, 800, 600), {0, 0, 1920, 1080}, true},
        CornerCase{
            "only_bottom_right_corner_on_it", rectangle(-700, -500, 800, 600), {0, 0, 1920, 1080}, true},
        CornerCase{
            "left_and_top_edges_belong_to_it", rectangle(1920, 1080, 10, 10), {1920, 1080, 100, 100}, true},
        CornerCase{"right_edge_does_not", rectangle(1920, 0, 100, 10), {0, 0, 1920, 1080}, false},
        CornerCase{"bottom_edge_does_not", rectangle(0, 1080, 10, 10), {0, 0, 1920, 1080}, false},
        CornerCase{"monitor_inside_the_window", rectangle(-10, -10, 4000, 4000), {0, 0, 1920, 1080}, false},
        CornerCase{
            "x_plus_width_past_32_bits", rectangle(kMax - 50, 0, 100, 10), {kMin, 0, 1000, 1000}, false},
        CornerCase{
            "y_plus_height_past_32_bits", rectangle(0, kMax, kMaxSize, kMaxSize), {0, kMin, 100, 100}, false},
        CornerCase{
            "monitor_end_past_32_bits", rectangle(kMax - 1, 0, 0, 0), {kMax - 10, 0, kMaxSize, 10}, true},
        CornerCase{"empty_monitor", rectangle(0, 0, 10, 10), {0, 0, 0, 0}, false}),
    [](const ::testing::TestParamInfo<CornerCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(WindowStateRestore, WrappingSizesDoNotPutTheWindowOnAFarMonitor) {
    // The same wrapping rectangle, tested end to end: restore must not place the window on the
    // monitor at kMin.
    WindowState state = rectangle(kMax - 50, 0, 100, 10);
    WindowStateKeeper keeper({{"main", state}});
    FakeStateWindow window;
    window.screens = {{kMin, 0, 1000, 1000, 1000, 1000}};
    ASSERT_TRUE(keeper.restore(window));
    for (const std::string& call : window.calls)
        EXPECT_EQ(call.find("set_outer_position"), std::string::npos);
}

// A saved size far beyond the screens (a hand-edited or damaged file) is taken down to the work area of
// the monitor the window goes to; a size that fits is restored as it was.
TEST(WindowStateRestore, ASizeBeyondTheWorkAreaIsClampedToIt) {
    // Each entry is the monitor's origin, its full size and then its work-area size; sizes are
    // clamped to the work area.
    const std::vector<MonitorArea> two_screens{{0, 0, 1920, 1080, 1920, 1040},
                                               {-1280, 0, 1280, 1024, 1280, 1000}};
    struct Case {
        const char* name;
        WindowState state;
        std::vector<MonitorArea> screens;
        StateFlags flags;
        const char* size_call;
    };
    WindowState maximized_huge = rectangle(100, 50, 100'000, 100'000);
    maximized_huge.maximized = true;
    // Each side is clamped on its own, so 32'767 by 700 becomes 1920 by 700. A rectangle starting
    // at -1200 lies on the second monitor and takes its 1280x1000 work area, while one on no
    // monitor takes the largest work area. A maximized record's normal size is clamped too, and
    // the size flag alone is enough for clamping. With no monitors known, the saved size goes
    // through unchanged.
    const Case cases[] = {
        {"huge on the monitor", rectangle(100, 50, 100'000, 100'000), two_screens, kAllStateFlags,
         "set_inner_size(1920x1040)"},
        {"one side too wide", rectangle(100, 50, 32'767, 700), two_screens, kAllStateFlags,
         "set_inner_size(1920x700)"},
        {"largest 32-bit size", rectangle(100, 50, kMaxSize, kMaxSize), two_screens, kAllStateFlags,
         "set_inner_size(1920x1040)"},
        {"on the smaller monitor only", rectangle(-1200, 100, 5'000, 5'000), two_screens, kAllStateFlags,
         "set_inner_size(1280x1000)"},
        {"off every monitor: the largest work area", rectangle(9'000, 9'000, 100'000, 100'000), two_screens,
         kAllStateFlags, "set_inner_size(1920x1040)"},
        {"maximized: the normal size too", maximized_huge, two_screens, kAllStateFlags,
         "set_inner_size(1920x1040)"},
        {"size flag alone", rectangle(100, 50, 100'000, 100'000), two_screens, kStateSize,
         "set_inner_size(1920x1040)"},
        {"a size that fits", rectangle(100, 50, 1'000, 700), two_screens, kAllStateFlags,
         "set_inner_size(1000x700)"},
        {"no monitors known: as saved",
         rectangle(100, 50, 40'000, 30'000),
         {},
         kAllStateFlags,
         "set_inner_size(40000x30000)"},
    };
    for (const Case& c : cases) {
        WindowStateKeeper keeper({{"main", c.state}}, c.flags);
        FakeStateWindow window;
        window.screens = c.screens;
        ASSERT_TRUE(keeper.restore(window)) << c.name;
        EXPECT_THAT(window.calls, ::testing::Contains(c.size_call)) << c.name;
        // The record keeps what was saved until the window reports its real size.
        EXPECT_EQ(keeper.record("main"), c.state) << c.name;
    }
}

class WindowStateEvents : public ::testing::Test {
  protected:
    // Restoring a visible window with no record gives each test a starting record of the fake's
    // 1180x760 at 40,30, and a keeper that counts events.
    void SetUp() override {
        window.visible = true;
        ASSERT_TRUE(keeper.restore(window));
    }
    WindowStateKeeper keeper{{}};
    FakeStateWindow window;
};

TEST_F(WindowStateEvents, AMoveKeepsThePreviousPosition) {
    // Each move shifts the current position into prev_x and prev_y before storing the new one, so
    // after two moves prev holds the first.
    keeper.moved(window, {300, 200});
    keeper.moved(window, {310, 220});
    const WindowState record = *keeper.record("main");
    EXPECT_EQ((PhysicalPosition{record.x, record.y}), (PhysicalPosition{310, 220}));
    EXPECT_EQ((PhysicalPosition{record.prev_x, record.prev_y}), (PhysicalPosition{300, 200}));
}

TEST_F(WindowStateEvents, MovesOfAMinimizedWindowAndResizesOfAMaximizedOrMinimizedOneAreIgnored) {
    window.minimized = true;
    // The move and resize of a minimized window are dropped, as is a resize while maximized, so
    // the record keeps 40,30 and 1180x760.
    keeper.moved(window, {-32000, -32000});
    keeper.resized(window, {160, 28});
    window.minimized = false;
    window.maximized = true;
    keeper.resized(window, {1920, 1080});
    const WindowState record = *keeper.record("main");
    EXPECT_EQ((PhysicalPosition{record.x, record.y}), (PhysicalPosition{40, 30}));
    EXPECT_EQ((PhysicalSize{record.width, record.height}), (PhysicalSize{1180, 760}));

    window.maximized = false;
    // Once the window is neither minimized nor maximized, a resize is taken again.
    keeper.resized(window, {1200, 800});
    EXPECT_EQ((PhysicalSize{keeper.record("main")->width, keeper.record("main")->height}),
              (PhysicalSize{1200, 800}));
}

TEST_F(WindowStateEvents, EventsOfAWindowWithoutARecordAreIgnored) {
    FakeStateWindow other;
    other.name = "other";
    // other has no record, so its events change nothing and do not create a record.
    keeper.moved(other, {1, 2});
    keeper.resized(other, {3, 4});
    keeper.close_requested(other);
    EXPECT_FALSE(keeper.record("other").has_value());
}

TEST(WindowStateEventsDuringRestore, AreIgnoredAndDoNotDeadlock) {
    WindowStateKeeper keeper({{"main", saved_normal()}});
    FakeStateWindow window;
    // The hook calls back into the keeper from inside restore. Those events must be dropped, and
    // the calls must return rather than deadlock.
    window.during_move = [&] {
        keeper.moved(window, {7, 7});
        keeper.resized(window, {8, 8});
    };
    ASSERT_TRUE(keeper.restore(window));
    EXPECT_EQ(keeper.record("main"), saved_normal());
    // After the restore the window's events count again.
    keeper.moved(window, {7, 7});
    // Once restore has returned, events update the record again.
    EXPECT_EQ(keeper.record("main")->x, 7);
}

TEST_F(WindowStateEvents, CloseWhileMaximizedKeepsTheNormalGeometryAndReopensMaximized) {
    // Maximizing moves the window to the monitor's corner and fills it.
    keeper.moved(window, {0, 0});
    window.maximized = true;
    // The resize while maximized is dropped, so the size stays at the normal 1180x760. The move to
    // 0,0 was taken and pushed 40,30 into prev.
    keeper.resized(window, {1920, 1080});
    window.position = {0, 0};
    window.size = {1920, 1080};
    // Closing refreshes the record from the window: maximized becomes true and x,y take its 0,0
    // position, while the size stays at its normal value.
    keeper.close_requested(window);

    WindowState expected;
    expected.width = 1180;
    expected.height = 760;
    expected.x = 0;
    expected.y = 0;
    expected.prev_x = 40;
    expected.prev_y = 30;
    expected.maximized = true;
    EXPECT_EQ(keeper.record("main"), expected);

    // Next run: back to the normal place, then maximized; un-maximizing returns there.
    WindowStateKeeper next({{"main", expected}});
    FakeStateWindow reopened;
    ASSERT_TRUE(next.restore(reopened));
    // prev_x and prev_y (40,30) place the window before it is maximized, so un-maximizing brings
    // it back to where it was before.
    EXPECT_THAT(reopened.calls,
                ElementsAre("set_decorated(1)", "set_outer_position(40,30)", "set_inner_size(1180x760)",
                            "maximize", "set_fullscreen(0)", "show", "set_focus"));
}

TEST_F(WindowStateEvents, RefreshTakesNoSizeWithAZeroSide) {
    // A size with a zero side is not taken, though the position read in the same refresh is.
    window.size = {0, 500};
    window.position = {5, 6};
    keeper.close_requested(window);
    const WindowState record = *keeper.record("main");
    EXPECT_EQ((PhysicalSize{record.width, record.height}), (PhysicalSize{1180, 760}));
    EXPECT_EQ((PhysicalPosition{record.x, record.y}), (PhysicalPosition{5, 6}));
}

TEST_F(WindowStateEvents, SaveRefreshesOpenWindowsAndKeepsClosedOnes) {
    window.position = {11, 12};
    window.fullscreen = true;
    // The lookup maps a label to its open window, or to nullptr when the window is closed. Open
    // windows are read afresh, which here gives x 11 and fullscreen true.
    const auto states = keeper.states_to_save(
        [&](const std::string& label) -> StateWindow* { return label == "main" ? &window : nullptr; });
    ASSERT_TRUE(states);
    ASSERT_EQ(states->size(), 1u);
    EXPECT_EQ(states->front().second.x, 11);
    EXPECT_TRUE(states->front().second.fullscreen);

    // With every window closed, the stored records are returned as they stand, and those already
    // hold the refresh made above.
    const auto closed = keeper.states_to_save([](const std::string&) -> StateWindow* { return nullptr; });
    ASSERT_TRUE(closed);
    EXPECT_EQ(*closed, *states);
}

TEST_F(WindowStateEvents, AFailingRefreshMeansNothingToSave) {
    // One failed read fails the whole save with that call's error, so no partial list comes back.
    window.failing = "is_decorated";
    const auto states = keeper.states_to_save([&](const std::string&) -> StateWindow* { return &window; });
    ASSERT_FALSE(states);
    EXPECT_EQ(states.error(), "is_decorated failed");
}

}  // namespace
}  // namespace velka::desktop
