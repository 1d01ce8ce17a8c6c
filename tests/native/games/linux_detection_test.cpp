/*
 * Runs scan_games against real temporary folders through LinuxGameRoots, which derives candidate
 * locations from a home path, and LinuxFileAccess, which reads the disk. The tests build Steam
 * library lists, app manifests and a .minecraft folder inside TempFolder instances, then check the
 * reported paths, including symlinked and Flatpak Steam roots. Separate tests fix how
 * LinuxGameRoots treats a missing or relative home and how LinuxFileAccess refuses non-regular
 * files and reads over the limit.
 */
#include "games/game_detection.hpp"
#include "platform/linux/file_access_linux.hpp"
#include "platform/linux/game_roots_linux.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velka::games {
namespace {

using testing::TempFolder;

// Writes a manifest with StateFlags 4 and the given installdir, plus the matching common folder.
// Both are needed, since a manifest without its folder does not make the game count as installed.
void install(const TempFolder& home, const std::string& library, std::uint32_t app_id,
             const std::string& dir) {
    home.write(library + "/steamapps/appmanifest_" + std::to_string(app_id) + ".acf",
               "\"AppState\"\n{\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" + dir + "\"\n}\n");
    home.make_folder(library + "/steamapps/common/" + dir);
}

GameDetection detect_in(const std::optional<std::string>& home) {
    platform::LinuxGameRoots roots(home);
    platform::LinuxFileAccess files;
    return scan_games(roots, files);
}

TEST(LinuxDetection, FindsSteamItsLibrariesAndMinecraftBelowHome) {
    TempFolder home;
    TempFolder other_drive;
    const std::string library = other_drive.text() + "/SteamLibrary";
    // The second library lies outside home and its path ends in a slash, so the reported game path
    // shows that library entries are normalized before joining.
    home.write(".local/share/Steam/steamapps/libraryfolders.vdf",
               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + home.text() +
                   "/.local/share/Steam\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library +
                   "/\"\n\t}\n}\n");
    install(home, ".local/share/Steam", kCs2AppId, "Counter-Strike Global Offensive");
    other_drive.make_folder("SteamLibrary/steamapps/common/Rust");
    // This manifest is a single installdir line with no AppState block or StateFlags, and the game
    // is still found.
    other_drive.write("SteamLibrary/steamapps/appmanifest_252490.acf", "\"installdir\" \"Rust\"\n");
    home.make_folder(".minecraft");

    // The trailing slash on home is dropped before joining, so no reported path has a doubled
    // separator. The indices below depend on the order in which scan_games lists the games.
    const GameDetection detection = detect_in(home.text() + "/");
    EXPECT_EQ(detection.steam_path, home.text() + "/.local/share/Steam");
    EXPECT_EQ(detection.games[0].path, library + "/steamapps/common/Rust");
    EXPECT_EQ(detection.games[1].path,
              home.text() + "/.local/share/Steam/steamapps/common/Counter-Strike Global Offensive");
    EXPECT_EQ(detection.games[2].path, home.text() + "/.minecraft");
}

TEST(LinuxDetection, ReportsTheSteamLinkAsWrittenAndFollowsIt) {
    TempFolder home;
    home.make_folder(".local/share/Steam/steamapps");
    home.make_folder(".steam");
    // steam_path is expected as the link path itself, not its resolved target, yet the steamapps
    // folder behind the link must still be found.
    std::filesystem::create_directory_symlink(home.path() / ".local/share/Steam",
                                              home.path() / ".steam/steam");
    EXPECT_EQ(detect_in(home.text()).steam_path, home.text() + "/.steam/steam");
}

TEST(LinuxDetection, FlatpakSteam) {
    TempFolder home;
    home.make_folder(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps");
    EXPECT_EQ(detect_in(home.text()).steam_path,
              home.text() + "/.var/app/com.valvesoftware.Steam/.local/share/Steam");
}

TEST(LinuxGameRoots, NoHomeOrARelativeOneGivesNothingToLookAt) {
    // A missing, empty or relative home yields no Steam candidates and no Minecraft folder.
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("home/u")}) {
        platform::LinuxGameRoots roots(home);
        EXPECT_TRUE(roots.steam_root_candidates().empty());
        EXPECT_EQ(roots.minecraft_folder(), std::nullopt);
    }
    // A home of "/" is accepted and joined without doubling the slash.
    platform::LinuxGameRoots root_home(std::string("/"));
    EXPECT_EQ(root_home.minecraft_folder(), "/.minecraft");
}

TEST(LinuxFileAccess, ReadsRegularFilesOnlyAndNeverWaitsOnAPipe) {
    TempFolder folder;
    folder.write("file", std::string("a\0b", 3));
    // A FIFO with no writer: opening it for reading in blocking mode would wait forever, so
    // read_file must refuse it without blocking.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe").c_str(), 0600), 0);
    platform::LinuxFileAccess files;
    constexpr std::size_t kLimit = 1024;
    // The embedded NUL survives, so reading goes by byte count, not by C string.
    EXPECT_EQ(files.read_file(folder.text() + "/file", kLimit), std::string("a\0b", 3));
    EXPECT_EQ(files.read_file(folder.text() + "/pipe", kLimit),
              std::nullopt);  // a blocking open would hang here
    EXPECT_EQ(files.read_file(folder.text(), kLimit), std::nullopt);
    EXPECT_EQ(files.read_file(folder.text() + "/missing", kLimit), std::nullopt);
    // A file is read up to the limit and no further.
    EXPECT_EQ(files.read_file(folder.text() + "/file", 3), std::string("a\0b", 3));
    EXPECT_EQ(files.read_file(folder.text() + "/file", 2), std::nullopt);
    EXPECT_FALSE(files.is_file(folder.text() + "/pipe"));
    EXPECT_TRUE(files.is_file(folder.text() + "/file"));
    EXPECT_FALSE(files.is_directory(folder.text() + "/file"));
    EXPECT_TRUE(files.is_directory(folder.text()));
    // A path with an embedded NUL is refused rather than cut at the NUL, which would have named
    // the folder itself.
    EXPECT_FALSE(files.is_directory(folder.text() + std::string("\0/x", 3)));
    EXPECT_FALSE(files.is_directory(""));
}

}  // namespace
}  // namespace velka::games
