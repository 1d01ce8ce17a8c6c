/*
 * Tests how window-state records are kept under a size limit. fit_window_states is checked against
 * limits taken from the serialized sizes of subsets of one list. A full round trip then loads a
 * file of thousands of records and restores and saves it through WindowStateKeeper, with
 * FakeStateWindow as the only open window. It checks that the saved file fits and that the next
 * start reads it back and keeps it unchanged.
 */
#include "desktop/window_state_bound.hpp"
#include "desktop/window_state_file.hpp"
#include "desktop/window_state_keeper.hpp"
#include "fake_state_window.hpp"
#include "scratch_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace velka::desktop {
namespace {

WindowState sized(std::uint32_t width) {
    WindowState state;
    state.width = width;
    state.height = 600;
    return state;
}

std::vector<std::string> labels_of(const WindowStates& states) {
    std::vector<std::string> labels;
    for (const auto& [label, state] : states) labels.push_back(label);
    return labels;
}

TEST(WindowStateBound, DropsClosedWindowsRecordsOldestFirstUntilTheFileFits) {
    // Order in the list is age, oldest first, and only "main" counts as open.
    const WindowStates states = {
        {"old", sized(1)}, {"main", sized(2)}, {"older-than-b", sized(3)}, {"b", sized(4)}};
    const auto open = [](const std::string& label) { return label == "main"; };
    const std::size_t whole = serialize_window_states(states).size();
    struct Case {
        std::size_t max_bytes;
        std::vector<std::string> kept;
    };
    const WindowStates without_old = {states[1], states[2], states[3]};
    const WindowStates main_and_b = {states[1], states[3]};
    const WindowStates main_only = {states[1]};
    // One byte under the whole size drops "old", the oldest closed record. One byte under the size
    // without "old" also drops "older-than-b", and one byte under main plus b drops b. The open
    // "main" stays at any limit, even 0.
    const Case cases[] = {
        {whole, {"old", "main", "older-than-b", "b"}},
        {whole - 1, {"main", "older-than-b", "b"}},
        {serialize_window_states(without_old).size(), {"main", "older-than-b", "b"}},
        {serialize_window_states(without_old).size() - 1, {"main", "b"}},
        {serialize_window_states(main_and_b).size() - 1, {"main"}},
        // An open window's record stays even when it alone is too large.
        {serialize_window_states(main_only).size() - 1, {"main"}},
        {0, {"main"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_bytes);
        const WindowStates fitted = fit_window_states(states, open, c.max_bytes);
        EXPECT_EQ(labels_of(fitted), c.kept);
        // The size check is skipped when one record is left, since an open window's record may
        // exceed the limit.
        if (c.kept.size() > 1) {
            EXPECT_LE(serialize_window_states(fitted).size(), c.max_bytes);
        }
    }
    // An empty list stays empty even with a zero limit.
    EXPECT_TRUE(fit_window_states({}, open, 0).empty());
}

// The file of a user whose window labels piled up: thousands of records, written compactly by something
// else, just under the reader's limit; as this program writes it, far over it.
std::string compact_file_of(std::size_t labels, std::size_t main_at) {
    // ordered_json keeps insertion order, so record i is the i-th oldest; dump() without an indent
    // writes it compactly.
    nlohmann::ordered_json file = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < labels; ++i) {
        const std::string label = i == main_at ? "main" : "window-" + std::to_string(i);
        file[label] = {{"width", 1},
                       {"height", 1},
                       {"x", 0},
                       {"y", 0},
                       {"prev_x", 0},
                       {"prev_y", 0},
                       {"maximized", false},
                       {"visible", true},
                       {"decorated", true},
                       {"fullscreen", false}};
    }
    return file.dump();
}

TEST(WindowStateBound, ThousandsOfLabelsRoundTripToAFileTheNextStartReads) {
    ScratchFolder scratch;
    const auto file = scratch.path() / "app" / ".window-state.json";
    // With 7,001 records the compact file fits under kMaxWindowStateFileBytes, while this
    // program's own serialization of them does not, as the assertions below check.
    constexpr std::size_t kLabels = 7'001;
    ScratchFolder::write(file, compact_file_of(kLabels, 10));
    ASSERT_LE(std::filesystem::file_size(file), kMaxWindowStateFileBytes);
    const WindowStates loaded = load_window_states(file);
    ASSERT_EQ(loaded.size(), kLabels);
    ASSERT_GT(serialize_window_states(loaded).size(), kMaxWindowStateFileBytes);

    WindowStateKeeper keeper(loaded);
    FakeStateWindow window;
    // restore applies the record of "main" to the window; the new size and position then mark
    // where the window was at the end.
    ASSERT_TRUE(keeper.restore(window));
    window.size = {1300, 900};
    window.position = {70, 80};
    const auto states = keeper.states_to_save(
        [&](const std::string& label) -> StateWindow* { return label == "main" ? &window : nullptr; });
    ASSERT_TRUE(states);
    ASSERT_TRUE(save_window_states(file, *states));

    EXPECT_LE(std::filesystem::file_size(file), kMaxWindowStateFileBytes);
    const WindowStates reread = load_window_states(file);
    ASSERT_FALSE(reread.empty());
    EXPECT_EQ(reread, *states);
    // The open window's record, as it was at the end, is the newest; the oldest of the others went.
    EXPECT_EQ(reread.back().first, "main");
    EXPECT_EQ((PhysicalSize{reread.back().second.width, reread.back().second.height}),
              (PhysicalSize{1300, 900}));
    EXPECT_EQ((PhysicalPosition{reread.back().second.x, reread.back().second.y}), (PhysicalPosition{70, 80}));
    EXPECT_LT(reread.size(), kLabels);
    // All but "main" are the newest of the others.
    EXPECT_EQ(reread.front().first, "window-" + std::to_string(kLabels - (reread.size() - 1)));
    // The last of the others is window-7000, the newest record before "main".
    EXPECT_EQ(reread[reread.size() - 2].first, "window-" + std::to_string(kLabels - 1));

    // The next start keeps it as it is: it already fits.
    WindowStateKeeper next(reread);
    window.calls.clear();
    ASSERT_TRUE(next.restore(window));
    // The saved size is applied again on the next start.
    EXPECT_THAT(window.calls, ::testing::Contains("set_inner_size(1300x900)"));
    const auto again = next.states_to_save([](const std::string&) -> StateWindow* { return nullptr; });
    ASSERT_TRUE(again);
    // With nothing open, a file that already fits is saved unchanged, order included.
    EXPECT_EQ(*again, reread);
}

}  // namespace
}  // namespace velka::desktop
