// Links beside the window-state file are never taken for a save's leftovers (Linux only: links need
// privileges on Windows).
#include "desktop/window_state_file.hpp"
#include "scratch_folder.hpp"

#include <gtest/gtest.h>

namespace velka::desktop {
namespace {

TEST(WindowStateLeftovers, ALinkNamedLikeATemporaryFileIsLeftAloneWithWhatItPointsTo) {
    ScratchFolder scratch;
    const auto file = scratch.path() / "app" / ".window-state.json";
    ScratchFolder::write(file, "{}");
    const auto target = scratch.path() / "elsewhere.json";
    ScratchFolder::write(target, "keep");
    const auto link = file.parent_path() / ".window-state.json.tmp-0123456789ab";
    std::filesystem::create_symlink(target, link);
    const auto dangling = file.parent_path() / ".window-state.json.tmp-ba9876543210";
    std::filesystem::create_symlink(scratch.path() / "gone", dangling);
    // A link to the folder's own live file.
    const auto to_live = file.parent_path() / ".window-state.json.tmp-abcdefabcdef";
    std::filesystem::create_symlink(file, to_live);

    remove_leftover_temporary_files(file);

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_TRUE(std::filesystem::is_symlink(to_live));
    EXPECT_EQ(ScratchFolder::read(target), "keep");
    EXPECT_EQ(ScratchFolder::read(file), "{}");
}

}  // namespace
}  // namespace velka::desktop
