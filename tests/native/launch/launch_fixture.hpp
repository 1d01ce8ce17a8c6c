#pragma once
// launch_server against a loopback API, a recording opener and a machine whose Steam and games live in
// a temporary home folder.

#include "api_fixture.hpp"
#include "games/game_detection.hpp"
#include "games/server_launch.hpp"
#include "native/games/temp_folder.hpp"
#include "platform/linux/file_access_linux.hpp"
#include "platform/linux/game_roots_linux.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace velka::games::testing {

inline constexpr const char* kServerId = "8245f60a-1c3e-4284-b553-374f45068244";
inline const std::string kDescriptorPath = std::string("/v1/servers/") + kServerId + "/launch";
inline constexpr const char* kReportPath = "/v1/me/launches";

// A Steam descriptor of a Rust server as the platform sends it.
inline nlohmann::json steam_descriptor() {
    return {{"serverId", kServerId},
            {"gameId", "rust"},
            {"steamAppId", 252490},
            {"method", "steam_uri"},
            {"uri", "steam://connect/203.0.113.7:28015"},
            {"host", "203.0.113.7"},
            {"port", 28015},
            {"note", "Open the console and connect"},
            {"ping", {{"protocol", "a2s"}, {"port", 28016}}}};
}

class LaunchTest : public ApiFixture, public ::testing::Test {
  protected:
    // A machine with nothing installed again.
    void clear_home() {
        for (const auto& entry : std::filesystem::directory_iterator(home_.path())) {
            std::filesystem::remove_all(entry.path());
        }
    }

    // Steam, with its "steamapps" folder, below the home folder.
    void install_steam() { home_.make_folder(".local/share/Steam/steamapps"); }

    // A fully installed Rust in Steam's own library.
    void install_rust() {
        home_.write(".local/share/Steam/steamapps/appmanifest_252490.acf",
                    "\"AppState\"\n{\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"Rust\"\n}\n");
        home_.make_folder(".local/share/Steam/steamapps/common/Rust");
    }

    void serve_descriptor(const nlohmann::json& descriptor) {
        api().reply(kDescriptorPath, test::Reply::json(200, descriptor.dump()));
    }

    Result<nlohmann::ordered_json, CommandError> launch(std::string server_id = kServerId,
                                                        std::optional<std::string> locale = std::nullopt) {
        return run(
            launch_server_command(launch_services_, tokens(), std::move(server_id), std::move(locale)));
    }

    // The launch reports the platform received, each body as sent, once every report has ended.
    std::vector<std::string> reports() {
        finish_background_tasks();
        std::vector<std::string> bodies;
        for (const auto& request : requests_to(kReportPath)) bodies.push_back(request.body);
        return bodies;
    }

    // The opener launch_server hands the Steam URI to; it fails with `text` from now on.
    platform::RecordingOpener& steam_opener() { return steam_opener_; }
    void refuse_opening(std::string text) { open_failure_ = std::move(text); }

    GamesContext& games() { return games_; }
    LaunchServices& launch_services() { return launch_services_; }

  private:
    TempFolder home_;
    platform::LinuxGameRoots roots_{home_.text()};
    platform::LinuxFileAccess files_;
    GamesContext games_{runtime().blocking_pool(), roots_, files_};
    std::string open_failure_;  // read on the blocking pool, written only between launches
    platform::RecordingOpener steam_opener_{[this](const std::string&) { return open_failure_; }};
    LaunchServices launch_services_{services(), games_, steam_opener_};
};

}  // namespace velka::games::testing
