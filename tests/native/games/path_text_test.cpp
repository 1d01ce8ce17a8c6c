/*
 * Covers the text-only path helpers normalize_path, join_path, is_absolute_path and
 * path_compare_key under both PathStyle values, without touching the file system. Windows style
 * treats both slash kinds as separators, while posix style treats only '/' as one, so a backslash
 * is an ordinary character there.
 */
#include "formats/path_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka::games {
namespace {

using platform::PathStyle;

struct PathCase {
    std::string input;
    std::string expected;
};

TEST(NormalizePath, WindowsTurnsSlashesAndDropsTrailingSeparatorsOnly) {
    const PathCase cases[] = {
        {"C:/Games/Steam/", "C:\\Games\\Steam"},
        {"C:", "C:\\"},
        {"C:\\", "C:\\"},
        {"C:/", "C:\\"},
        {"C:\\\\\\", "C:\\"},
        {"\\", ""},
        {"/", ""},
        {"", ""},
        {"D:\\Steam\\", "D:\\Steam"},
        {"c:/program files (x86)/steam", "c:\\program files (x86)\\steam"},
        // Everything but the separators stays as written.
        {"D:\\a\\\\b\\.\\..\\ c ", "D:\\a\\\\b\\.\\..\\ c "},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"relative/path/", "relative\\path"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(normalize_path(c.input, PathStyle::windows), c.expected) << c.input;
    }
}

// Trailing slashes are trimmed but the root survives, so /// becomes /. Backslashes are left
// alone, including trailing ones.
TEST(NormalizePath, PosixDropsTrailingSlashesButKeepsTheRoot) {
    const PathCase cases[] = {
        {"/home/u/.steam/steam/", "/home/u/.steam/steam"},
        {"/", "/"},
        {"///", "/"},
        {"", ""},
        {"a\\b\\", "a\\b\\"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(normalize_path(c.input, PathStyle::posix), c.expected) << c.input;
    }
}

// A separator is added only when the base does not already end in one, and an existing forward
// slash is kept as written. An empty base gives the bare name. A drive-relative C: gets no
// separator, so the result stays relative to that drive. 1: is not a drive, so it is joined like
// any other base.
TEST(JoinPath, InsertsOneSeparatorWhereNeeded) {
    struct JoinCase {
        PathStyle style;
        std::string base;
        std::string expected;
    };
    const JoinCase cases[] = {
        {PathStyle::windows, "C:\\Steam", "C:\\Steam\\steamapps"},
        {PathStyle::windows, "C:\\Steam\\", "C:\\Steam\\steamapps"},
        {PathStyle::windows, "C:/Steam/", "C:/Steam/steamapps"},
        {PathStyle::windows, "C:", "C:steamapps"},
        {PathStyle::windows, "C:\\", "C:\\steamapps"},
        {PathStyle::windows, "", "steamapps"},
        {PathStyle::windows, "1:", "1:\\steamapps"},  // not a drive letter
        {PathStyle::posix, "/home/u", "/home/u/steamapps"},
        {PathStyle::posix, "/", "/steamapps"},
        {PathStyle::posix, "", "steamapps"},
        {PathStyle::posix, "/a\\", "/a\\/steamapps"},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(join_path(c.base, "steamapps", c.style), c.expected) << c.base;
    }
}

TEST(IsAbsolutePath, OnlyPathsIndependentOfTheCurrentDirectoryAndDrive) {
    struct AbsoluteCase {
        PathStyle style;
        std::string path;
        bool absolute;
    };
    const AbsoluteCase cases[] = {
        {PathStyle::windows, "C:\\Steam", true},
        {PathStyle::windows, "c:/steam", true},
        {PathStyle::windows, "C:\\", true},
        {PathStyle::windows, "\\\\server\\share", true},
        {PathStyle::windows, "\\\\?\\C:\\Steam", true},
        {PathStyle::windows, "C:Steam", false},
        {PathStyle::windows, "C:", false},
        {PathStyle::windows, "\\Steam", false},
        {PathStyle::windows, "\\\\", false},
        {PathStyle::windows, "\\\\\\x", false},
        {PathStyle::windows, "Steam", false},
        {PathStyle::windows, "", false},
        {PathStyle::windows, "/home/u", false},
        {PathStyle::posix, "/home/u", true},
        {PathStyle::posix, "/", true},
        {PathStyle::posix, "home/u", false},
        {PathStyle::posix, "C:\\Steam", false},
        {PathStyle::posix, "", false},
    };
    for (const AbsoluteCase& c : cases) {
        EXPECT_EQ(is_absolute_path(c.path, c.style), c.absolute) << c.path;
    }
}

// Windows keys fold letter case in any script, here Latin and Cyrillic, and also even out slash
// kind and trailing separators. Posix keys keep case, so paths that differ only in case stay
// distinct.
TEST(PathCompareKey, IgnoresLetterCaseOfAnyScriptOnWindowsOnly) {
    EXPECT_EQ(path_compare_key("D:/SteamLibrary/", PathStyle::windows),
              path_compare_key("d:\\steamlibrary", PathStyle::windows));
    EXPECT_EQ(path_compare_key("E:\\ІГРИ", PathStyle::windows),
              path_compare_key("e:\\ігри", PathStyle::windows));
    EXPECT_NE(path_compare_key("/mnt/Games", PathStyle::posix),
              path_compare_key("/mnt/games", PathStyle::posix));
}

}  // namespace
}  // namespace velka::games
