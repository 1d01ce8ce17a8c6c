/*
 * Tests steam_library_folders, which reads steamapps\libraryfolders.vdf under a Steam root and
 * lists the root followed by each distinct other library. It also tests find_steam_app, which
 * searches a list of libraries in order for an installed app by its manifest. Files live in a
 * SandboxFiles rooted in a TempFolder, so Windows-style paths can be written on any host. Both
 * readers ignore files over kMaxSteamFileBytes or not valid UTF-8, and read the text line by line.
 * The StateFlags and installdir rules are tested separately, as is parse_state_flags.
 */
#include "formats/steam_library.hpp"

#include "platform/fake/sandbox_files.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velka::games {
namespace {

using platform::PathStyle;
using testing::read_fixture;
using testing::TempFolder;
using Libraries = std::vector<std::string>;

constexpr const char* kRoot = "C:\\Program Files (x86)\\Steam";

// files is declared after folder, so it is constructed from a folder path that already exists;
// each test gets a fresh pair.
class SteamLibraryTest : public ::testing::Test {
  protected:
    TempFolder folder;
    platform::SandboxFiles files{folder.path()};

    // Fixture text replaces the root's list file, so each call overwrites any list written earlier
    // in the same test.
    void list_libraries(const std::string& fixture) { list_libraries_text(read_fixture(fixture)); }
    void list_libraries_text(const std::string& text) {
        files.write_file(std::string(kRoot) + "\\steamapps\\libraryfolders.vdf", text);
    }
};

TEST_F(SteamLibraryTest, NumberedBlockLayoutListsEachLibraryOnceAfterTheRoot) {
    list_libraries("libraryfolders_blocks.vdf");
    // The root again in the first block, the doubled D: library in another case, the E: library in
    // Cyrillic capitals and small letters, an empty path, a relative path and a lone backslash all drop
    // out; the numeric keys of the app lists name no library.
    EXPECT_EQ(steam_library_folders(files, kRoot, PathStyle::windows),
              (Libraries{kRoot, "D:\\SteamLibrary", "E:\\Ігри"}));
}

TEST_F(SteamLibraryTest, OlderNumberedKeyLayoutWithCrLfLineEnds) {
    list_libraries("libraryfolders_flat.vdf");
    EXPECT_EQ(steam_library_folders(files, kRoot, PathStyle::windows),
              (Libraries{kRoot, "D:\\SteamLibrary", "E:\\Más Juegos"}));
}

// With no list file, or one holding a byte that is not valid UTF-8, nothing from the list is kept
// and only the root remains.
TEST_F(SteamLibraryTest, UnreadableOrNonUtf8ListGivesTheRootAlone) {
    EXPECT_EQ(steam_library_folders(files, kRoot, PathStyle::windows), Libraries{kRoot});
    files.write_file(std::string(kRoot) + "\\steamapps\\libraryfolders.vdf",
                     "\"libraryfolders\"\n{\n\"1\" \"D:\\\\Lib\xFF\"\n}\n");
    EXPECT_EQ(steam_library_folders(files, kRoot, PathStyle::windows), Libraries{kRoot});
}

// `text` followed by blank padding up to `size` bytes.
std::string padded(std::string text, std::size_t size) {
    text.resize(size, ' ');
    return text;
}

// Spaces pad the text to the exact size without changing what the parser reads. Exactly
// kMaxSteamFileBytes is still read and one byte more is refused, for the library list and for a
// manifest alike. The texts lack closing braces, which the line-based reader does not need.
TEST_F(SteamLibraryTest, FilesOverTheSizeLimitAreNotRead) {
    const std::string list = "\"libraryfolders\"\n{\n\"1\" \"D:\\\\Lib\"\n";
    list_libraries_text(padded(list, kMaxSteamFileBytes));
    EXPECT_EQ(steam_library_folders(files, kRoot, PathStyle::windows), (Libraries{kRoot, "D:\\Lib"}));
    list_libraries_text(padded(list, kMaxSteamFileBytes + 1));
    EXPECT_EQ(steam_library_folders(files, kRoot, PathStyle::windows), Libraries{kRoot});

    const std::string manifest = "\"AppState\"\n{\n\"installdir\" \"Rust\"\n";
    files.create_directory("C:\\A\\steamapps\\common\\Rust");
    files.create_directory("C:\\B\\steamapps\\common\\Rust");
    // Library A holds the oversize manifest, so the search moves on to B even though A has the
    // game's folder.
    files.write_file("C:\\A\\steamapps\\appmanifest_252490.acf", padded(manifest, kMaxSteamFileBytes + 1));
    files.write_file("C:\\B\\steamapps\\appmanifest_252490.acf", padded(manifest, kMaxSteamFileBytes));
    EXPECT_EQ(find_steam_app(files, {"C:\\A", "C:\\B"}, 252490, PathStyle::windows),
              "C:\\B\\steamapps\\common\\Rust");
}

TEST_F(SteamLibraryTest, BracesOnlyCountAtTheStartOfALineAndNeverGoBelowZero) {
    // Closing braces at depth zero are ignored, so the stray leading ones do not push later
    // numbered keys to the wrong depth; only depth-1 numbered keys name libraries.
    files.write_file(std::string(kRoot) + "\\steamapps\\libraryfolders.vdf",
                     "}\n}\n\"1\" \"D:\\\\Deep\"\n"  // still depth 0: no library
                     "{\n\"2\" \"D:\\\\One\"\n"      // depth 1
                     "{ \"3\" \"D:\\\\Ignored\"\n"   // the rest of a brace line is not read
                     "\"4\" \"D:\\\\Two\"\n"         // depth 2
                     "\"path\" \"D:\\\\Three\"\n");  // "path" counts at any depth
    EXPECT_EQ(steam_library_folders(files, kRoot, PathStyle::windows),
              (Libraries{kRoot, "D:\\One", "D:\\Three"}));
}

// Plain decimal digits with at most one leading plus that fit in 32 bits are read, and leading
// zeros are fine. A minus sign, a hex prefix or a trailing space fails. 4294967296 is one past the
// maximum and must give nullopt rather than wrap around.
TEST(ParseStateFlags, UnsignedDecimalWithAnOptionalPlus) {
    struct FlagsCase {
        std::string text;
        std::optional<std::uint32_t> expected;
    };
    const FlagsCase cases[] = {
        {"4", 4u},          {"+6", 6u},          {"0004", 4u}, {"4294967295", 4294967295u},
        {"4294967296", {}}, {"12345678901", {}}, {"", {}},     {"+", {}},
        {"-4", {}},         {"++4", {}},         {"4 ", {}},   {"x", {}},
        {"0x4", {}},
    };
    for (const FlagsCase& c : cases) {
        EXPECT_EQ(parse_state_flags(c.text), c.expected) << c.text;
    }
}

// One library at C:\Lib with Rust's manifest made of the given lines, and the folders "Rust" and "Old"
// under its "common" folder.
class ManifestTest : public ::testing::Test {
  protected:
    TempFolder folder;
    platform::SandboxFiles files{folder.path()};

    // Both folders exist in every case, so the result depends only on which installdir the
    // manifest names and on its flags.
    std::optional<std::string> find_with_manifest(const std::string& lines) {
        files.write_file("C:\\Lib\\steamapps\\appmanifest_252490.acf", "\"AppState\"\n{\n" + lines + "}\n");
        files.create_directory("C:\\Lib\\steamapps\\common\\Rust");
        files.create_directory("C:\\Lib\\steamapps\\common\\Old");
        return find_steam_app(files, {"C:\\Lib"}, 252490, PathStyle::windows);
    }
};

TEST_F(ManifestTest, StateFlagsDecideWhetherTheLibraryIsSearched) {
    struct StateCase {
        std::string lines;
        bool found;
    };
    // A library is skipped only when the flags read and lack the value 4: 6 includes 4, while 2
    // and 1026 do not. The key matches in any letter case, since lower-case stateflags still
    // excludes. A missing or unreadable value leaves the library searched.
    const StateCase cases[] = {
        {"\"StateFlags\" \"4\"\n", true},
        {"\"StateFlags\" \"6\"\n", true},
        {"\"StateFlags\" \"2\"\n", false},
        {"\"StateFlags\" \"1026\"\n", false},
        {"\"stateflags\" \"2\"\n", false},
        // Values that do not read as flags count as no flags at all.
        {"\"StateFlags\" \"x\"\n", true},
        {"\"StateFlags\" \"-4\"\n", true},
        {"\"StateFlags\" \"12345678901\"\n", true},
        // The last line decides, even when it does not read.
        {"\"StateFlags\" \"2\"\n\"StateFlags\" \"x\"\n", true},
        {"\"StateFlags\" \"4\"\n\"StateFlags\" \"2\"\n", false},
        {"", true},
    };
    for (const StateCase& c : cases) {
        const auto found = find_with_manifest(c.lines + "\"installdir\" \"Rust\"\n");
        EXPECT_EQ(found.has_value(), c.found) << c.lines;
        if (found) {
            EXPECT_EQ(*found, "C:\\Lib\\steamapps\\common\\Rust");
        }
    }
}

TEST_F(ManifestTest, InstalldirMustBeOneFolderNameAndTheLastAcceptedWins) {
    struct DirCase {
        std::string lines;
        std::optional<std::string> folder;
    };
    // A value must name a single folder: empty, dot, dot-dot, any slash or backslash, or a drive
    // prefix is refused. A refused line neither replaces nor clears an earlier accepted one. The
    // key matches in any letter case and the path is built from the value as written. A folder
    // that does not exist gives nullopt.
    const DirCase cases[] = {
        {"\"installdir\" \"Rust\"\n", "Rust"},
        {"\"INSTALLDIR\" \"rust\"\n", "rust"},  // letter case of the value as written
        {"\"installdir\" \"..\"\n", std::nullopt},
        {"\"installdir\" \".\"\n", std::nullopt},
        {"\"installdir\" \"a/b\"\n", std::nullopt},
        {"\"installdir\" \"a\\\\b\"\n", std::nullopt},
        {"\"installdir\" \"C:Game\"\n", std::nullopt},
        {"\"installdir\" \"\"\n", std::nullopt},
        {"\"installdir\" \"..\"\n\"installdir\" \"Rust\"\n", "Rust"},
        {"\"installdir\" \"Rust\"\n\"installdir\" \"..\"\n", "Rust"},
        {"\"installdir\" \"Old\"\n\"installdir\" \"Rust\"\n", "Rust"},
        {"\"installdir\" \"Missing\"\n", std::nullopt},
        {"\"name\" \"Rust\"\n", std::nullopt},
    };
    for (const DirCase& c : cases) {
        const std::optional<std::string> expected =
            c.folder ? std::optional<std::string>("C:\\Lib\\steamapps\\common\\" + *c.folder) : std::nullopt;
        EXPECT_EQ(find_with_manifest(c.lines), expected) << c.lines;
    }
}

TEST_F(SteamLibraryTest, RealManifestInTheSecondLibraryWhenTheFirstLacksTheGame) {
    // First library: a manifest but no "common" folder. Second library: a missing manifest.
    // Third library: the complete installation.
    files.write_file("C:\\First\\steamapps\\appmanifest_252490.acf", read_fixture("appmanifest_252490.acf"));
    files.create_directory("D:\\Second\\steamapps\\common\\Rust");
    files.write_file("E:\\Third\\steamapps\\appmanifest_252490.acf", read_fixture("appmanifest_252490.acf"));
    files.create_directory("E:\\Third\\steamapps\\common\\Rust");
    files.write_file("F:\\Fourth\\steamapps\\appmanifest_252490.acf", read_fixture("appmanifest_252490.acf"));
    files.create_directory("F:\\Fourth\\steamapps\\common\\Rust");

    // The third and fourth libraries are both complete; the earlier one in the list is returned.
    EXPECT_EQ(find_steam_app(files, {"C:\\First", "D:\\Second", "E:\\Third", "F:\\Fourth"}, 252490,
                             PathStyle::windows),
              "E:\\Third\\steamapps\\common\\Rust");
    // No library has a manifest for 730, so the search gives nullopt; an empty library list does
    // the same.
    EXPECT_EQ(find_steam_app(files, {"C:\\First", "D:\\Second", "E:\\Third"}, 730, PathStyle::windows),
              std::nullopt);
    EXPECT_EQ(find_steam_app(files, {}, 252490, PathStyle::windows), std::nullopt);
}

TEST_F(SteamLibraryTest, ManifestThatIsAFolderOrNotUtf8) {
    // A folder where the manifest should be is not read as a file, and a manifest with invalid
    // UTF-8 is skipped even though its folder exists, so neither library yields the app.
    files.create_directory("C:\\A\\steamapps\\appmanifest_730.acf");
    files.create_directory("C:\\A\\steamapps\\common\\cs2");
    files.write_file("C:\\B\\steamapps\\appmanifest_730.acf", "\"installdir\" \"cs2\xC0\"\n");
    files.create_directory("C:\\B\\steamapps\\common\\cs2\xC0");
    EXPECT_EQ(find_steam_app(files, {"C:\\A", "C:\\B"}, 730, PathStyle::windows), std::nullopt);
}

}  // namespace
}  // namespace velka::games
