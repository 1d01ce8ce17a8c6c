/*
 * Exercises Windows game detection against an in-memory registry, fake known folders and a sandbox
 * that maps drive paths into a temporary folder. WindowsGameRoots turns registry values and the
 * roaming folder into Steam root candidates and a Minecraft folder. scan_games checks those
 * candidates against the files, reads library and app manifests, and returns a GameDetection whose
 * JSON lists rust, cs2 and minecraft in that order. detect_games runs the same scan through a
 * runtime's blocking pool and answers either that JSON or an error. Fixture members are set before
 * detect(), and the sandbox records every path it is asked about.
 */
#include "games/game_detection.hpp"

#include "games/detect_games.hpp"
#include "games/windows_game_roots.hpp"
#include "platform/fake/fake_known_folders.hpp"
#include "platform/fake/fake_registry.hpp"
#include "platform/fake/sandbox_files.hpp"
#include "runtime/runtime.hpp"
#include "temp_folder.hpp"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace velka::games {
namespace {

using platform::RegistryRoot;
using testing::TempFolder;
namespace type = platform::registry_type;

// kUserKey is read under current_user for SteamPath. The other two keys are read under
// local_machine for InstallPath, as the cases below set them.
constexpr const char* kUserKey = "Software\\Valve\\Steam";
constexpr const char* kWow64Key = "SOFTWARE\\WOW6432Node\\Valve\\Steam";
constexpr const char* kNativeKey = "SOFTWARE\\Valve\\Steam";
constexpr const char* kDefaultRoot = "C:\\Program Files (x86)\\Steam";
constexpr const char* kRoaming = "C:\\Users\\Player\\AppData\\Roaming";

// A Windows machine: registry and known folders in memory, drives in a sandbox folder whose working
// directory is C:\work.
class WindowsDetectionTest : public ::testing::Test {
  protected:
    // Declared before files, which is built from folder.path(); members are initialized in
    // declaration order.
    TempFolder folder;
    platform::SandboxFiles files{folder.path()};
    platform::FakeRegistry registry;
    // nullopt makes the known-folder lookup fail, so no Minecraft folder comes from it.
    std::optional<std::string> roaming;

    // Roots are rebuilt on each call, so any registry or roaming change made since the last call
    // is seen.
    GameDetection detect() {
        platform::FakeKnownFolders known_folders(roaming);
        WindowsGameRoots roots(registry, known_folders);
        return scan_games(roots, files);
    }

    // Lays out one installed app. For example, install with D:\Steam, 730 and cs2 writes
    // D:\Steam\steamapps\appmanifest_730.acf naming installdir cs2, and creates
    // D:\Steam\steamapps\common\cs2.
    void install(const std::string& library, std::uint32_t app_id, const std::string& installdir) {
        files.write_file(
            library + "\\steamapps\\appmanifest_" + std::to_string(app_id) + ".acf",
            "\"AppState\"\n{\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" + installdir + "\"\n}\n");
        files.create_directory(library + "\\steamapps\\common\\" + installdir);
    }

    // Absolute here means a drive letter, a colon and a backslash, so C:Steam and \Steam both fail
    // it.
    void expect_only_absolute_paths_asked() {
        for (const std::string& path : files.asked()) {
            EXPECT_TRUE(path.size() >= 3 && path[1] == ':' && path[2] == '\\') << "asked about " << path;
        }
    }
};

// With nothing found, every game is still listed, not installed and with a null path, and
// Minecraft has no app id.
TEST_F(WindowsDetectionTest, NothingInstalled) {
    EXPECT_EQ(
        detect().to_json().dump(),
        R"({"steamFound":false,"steamPath":null,"games":[{"gameId":"rust","appId":252490,"installed":false,"path":null},{"gameId":"cs2","appId":730,"installed":false,"path":null},{"gameId":"minecraft","appId":null,"installed":false,"path":null}]})");
}

// Candidates are tried in order: the user key first, the machine keys next, the default folder
// last. The first whose steamapps is a folder wins, and it is reported with slashes turned into
// backslashes and any trailing backslash removed.
TEST_F(WindowsDetectionTest, SteamRootIsTheFirstCandidateWithASteamappsFolder) {
    struct RootCase {
        const char* what;
        std::function<void(platform::FakeRegistry&, platform::SandboxFiles&)> arrange;
        std::optional<std::string> root;
    };
    const RootCase cases[] = {
        {"user key with slashes keeps its letter case",
         [](auto& reg, auto& fs) {
             // The sandbox finds the folder created in another letter case, while the reported
             // root keeps the registry's own spelling.
             reg.set_text(RegistryRoot::current_user, kUserKey, "SteamPath", u"c:/program files (x86)/steam");
             fs.create_directory("C:\\Program Files (x86)\\Steam\\steamapps");
         },
         "c:\\program files (x86)\\steam"},
        {"a number in the user key is skipped",
         [](auto& reg, auto& fs) {
             // A DWORD is no path text, so the WOW64 InstallPath becomes the first usable
             // candidate.
             reg.set(RegistryRoot::current_user, kUserKey, "SteamPath", {type::kDword, {1, 0, 0, 0}});
             reg.set_text(RegistryRoot::local_machine, kWow64Key, "InstallPath", u"D:\\Steam32");
             fs.create_directory("D:\\Steam32\\steamapps");
         },
         "D:\\Steam32"},
        {"a candidate without steamapps is passed over",
         [](auto& reg, auto& fs) {
             // D:\Empty exists but has no steamapps. E:\Steam then wins over the default folder,
             // which also qualifies.
             reg.set_text(RegistryRoot::current_user, kUserKey, "SteamPath", u"D:\\Empty");
             fs.create_directory("D:\\Empty");
             reg.set_text(RegistryRoot::local_machine, kNativeKey, "InstallPath", u"E:\\Steam");
             fs.create_directory("E:\\Steam\\steamapps");
             fs.create_directory("C:\\Program Files (x86)\\Steam\\steamapps");
         },
         "E:\\Steam"},
        {"trailing backslash removed",
         [](auto& reg, auto& fs) {
             reg.set_text(RegistryRoot::current_user, kUserKey, "SteamPath", u"D:\\Steam\\");
             fs.create_directory("D:\\Steam\\steamapps");
         },
         "D:\\Steam"},
        {"environment references are not expanded",
         [](auto& reg, auto& fs) {
             // %ProgramFiles% stays literal, which makes the text relative. Neither the expanded
             // folder nor the one under C:\work is taken.
             reg.set_text(RegistryRoot::local_machine, kNativeKey, "InstallPath", u"%ProgramFiles%\\Steam",
                          type::kExpandString);
             fs.create_directory("C:\\Program Files\\Steam\\steamapps");
             fs.create_directory("C:\\work\\%ProgramFiles%\\Steam\\steamapps");
         },
         std::nullopt},
        {"the default folder comes last",
         [](auto& reg, auto& fs) {
             // The same unexpanded text is set, but now the default folder has steamapps and is
             // chosen.
             reg.set_text(RegistryRoot::local_machine, kNativeKey, "InstallPath", u"%ProgramFiles%\\Steam",
                          type::kExpandString);
             fs.create_directory("C:\\Program Files (x86)\\Steam\\steamapps");
         },
         kDefaultRoot},
        {"steamapps that is a file does not count",
         [](auto&, auto& fs) { fs.write_file("C:\\Program Files (x86)\\Steam\\steamapps", "x"); },
         std::nullopt},
    };
    // A fresh sandbox and registry for each case keep one case's folders and values from answering
    // another.
    for (const RootCase& c : cases) {
        TempFolder case_folder;
        platform::SandboxFiles case_files(case_folder.path());
        platform::FakeRegistry case_registry;
        c.arrange(case_registry, case_files);
        platform::FakeKnownFolders known_folders;
        WindowsGameRoots roots(case_registry, known_folders);
        const GameDetection detection = scan_games(roots, case_files);
        EXPECT_EQ(detection.steam_path, c.root) << c.what;
        EXPECT_EQ(detection.steam_found(), c.root.has_value()) << c.what;
    }
}

// Registry texts that name no absolute folder would otherwise be looked up in the working directory
// (C:\work here), where these folders all exist.
TEST_F(WindowsDetectionTest, RelativeOrEmptySteamPathsAreNeverLookedUp) {
    // Each of these folders would hold steamapps if a relative or drive-relative text were
    // resolved against C:\work or the drive root.
    files.create_directory("C:\\work\\steamapps");
    files.create_directory("C:\\work\\Steam\\steamapps");
    files.create_directory("C:\\steamapps");
    // The texts cover an empty value, bare separators, a bare name, the drive-relative C:Steam and
    // C:, and the root-relative \Steam.
    for (const std::u16string text : {u"", u"\\", u"/", u"Steam", u"C:Steam", u"C:", u"\\Steam"}) {
        registry.set_text(RegistryRoot::current_user, kUserKey, "SteamPath", text);
        EXPECT_FALSE(detect().steam_found());
    }
    expect_only_absolute_paths_asked();
}

// After VDF unescaping, the library file lists SteamLibrary and a single backslash. Rust is
// installed at each place those entries could land, yet games[0], which is rust, is not reported
// installed.
TEST_F(WindowsDetectionTest, RelativeLibraryPathsAreNotSearched) {
    registry.set_text(RegistryRoot::current_user, kUserKey, "SteamPath", u"D:\\Steam");
    files.write_file("D:\\Steam\\steamapps\\libraryfolders.vdf",
                     "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"SteamLibrary\"\n\t}\n"
                     "\t\"2\"\n\t{\n\t\t\"path\"\t\t\"\\\\\"\n\t}\n}\n");
    install("C:\\work\\SteamLibrary", kRustAppId, "Rust");
    install("C:\\work", kRustAppId, "Rust");
    install("C:", kRustAppId, "Rust");

    const GameDetection detection = detect();
    EXPECT_EQ(detection.steam_path, "D:\\Steam");
    EXPECT_FALSE(detection.games[0].installed());
    expect_only_absolute_paths_asked();
}

// The roaming folder ends in a backslash, yet the reported path has exactly one backslash before
// .minecraft.
TEST_F(WindowsDetectionTest, MinecraftWithoutSteam) {
    roaming = std::string(kRoaming) + "\\";
    files.create_directory(std::string(kRoaming) + "\\.minecraft");
    const GameDetection detection = detect();
    EXPECT_FALSE(detection.steam_found());
    EXPECT_FALSE(detection.games[0].installed());
    EXPECT_FALSE(detection.games[1].installed());
    EXPECT_EQ(detection.games[2].path, std::string(kRoaming) + "\\.minecraft");
}

// .minecraft exists in the working directory, but with no roaming folder it is not reported.
TEST_F(WindowsDetectionTest, MinecraftAbsentWhenTheKnownFolderLookupFails) {
    files.create_directory("C:\\work\\.minecraft");
    EXPECT_FALSE(detect().games[2].installed());
}

// Both slash styles and trailing slashes are normalized: d:/steam/ becomes d:\steam, and
// E:\Games/Lib/ becomes E:\Games\Lib. Library 0 is the Steam root in another letter case, and the
// cs2 path keeps the registry's spelling.
TEST_F(WindowsDetectionTest, EverythingInstalledAcrossTwoLibraries) {
    registry.set_text(RegistryRoot::current_user, kUserKey, "SteamPath", u"d:/steam/");
    files.write_file("D:\\Steam\\steamapps\\libraryfolders.vdf",
                     "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"d:\\\\steam\"\n\t}\n"
                     "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"E:\\\\Games/Lib/\"\n\t}\n}\n");
    install("D:\\Steam", kCs2AppId, "Counter-Strike Global Offensive");
    install("E:\\Games\\Lib", kRustAppId, "Rust");
    roaming = kRoaming;
    files.create_directory(std::string(kRoaming) + "\\.minecraft");

    EXPECT_EQ(
        detect().to_json().dump(),
        R"({"steamFound":true,"steamPath":"d:\\steam","games":[)"
        R"({"gameId":"rust","appId":252490,"installed":true,"path":"E:\\Games\\Lib\\steamapps\\common\\Rust"},)"
        R"({"gameId":"cs2","appId":730,"installed":true,"path":"d:\\steam\\steamapps\\common\\Counter-Strike Global Offensive"},)"
        R"({"gameId":"minecraft","appId":null,"installed":true,"path":"C:\\Users\\Player\\AppData\\Roaming\\.minecraft"}]})");
}

// Roots whose every question fails the way a broken back-end might.
class ThrowingRoots final : public platform::GameRoots {
  public:
    platform::PathStyle path_style() const override { return platform::PathStyle::windows; }
    // Throws where Steam roots are asked for, so that detect_games reaches its failure path.
    std::vector<std::string> steam_root_candidates() override { throw std::runtime_error("registry gone"); }
    std::optional<std::string> minecraft_folder() override { return std::nullopt; }
};

// Runs an awaitable on the runtime and blocks the calling thread until the future holds its value.
template <class T>
T run_task(runtime::Runtime& rt, asio::awaitable<T> task) {
    std::promise<T> result;
    // Parameters, not captures: a coroutine lambda's captures die with the closure, its parameters live
    // in the coroutine frame.
    runtime::spawn_detached(rt.executor(),
                            [](std::promise<T>& out, asio::awaitable<T> work) -> asio::awaitable<void> {
                                out.set_value(co_await std::move(work));
                            }(result, std::move(task)));
    return result.get_future().get();
}

TEST_F(WindowsDetectionTest, DetectGamesAnswersTheDetectionFromTheBlockingPool) {
    registry.set_text(RegistryRoot::current_user, kUserKey, "SteamPath", u"D:\\Steam");
    install("D:\\Steam", kCs2AppId, "cs2");
    platform::FakeKnownFolders known_folders;
    WindowsGameRoots roots(registry, known_folders);

    runtime::Runtime rt({.workers = 1, .blocking_threads = 1});
    GamesContext context{rt.blocking_pool(), roots, files};
    const auto answer = run_task(rt, detect_games(context));
    ASSERT_TRUE(answer.ok());
    // The coroutine's answer equals the JSON of a direct scan of the same roots and files.
    EXPECT_EQ(answer.value(), scan_games(roots, files).to_json());
    EXPECT_EQ(answer.value()["games"][1]["path"], "D:\\Steam\\steamapps\\common\\cs2");
}

TEST_F(WindowsDetectionTest, AFailingDetectionAnswersInternal) {
    ThrowingRoots roots;
    runtime::Runtime rt({.workers = 1, .blocking_threads = 1});
    GamesContext context{rt.blocking_pool(), roots, files};
    const auto answer = run_task(rt, detect_games(context));
    ASSERT_FALSE(answer.ok());
    // The exception from steam_root_candidates comes back as errors::internal() in the answer,
    // instead of escaping run_task.
    EXPECT_EQ(answer.error(), errors::internal());
}

}  // namespace
}  // namespace velka::games
