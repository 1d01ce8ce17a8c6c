// The game commands as the page calls them: through the dispatcher, with the application state's
// token store, session services, games and opener.

#include "launch_fixture.hpp"

#include "platform/fake/recording_responder.hpp"
#include "shell/app_state.hpp"
#include "shell/dispatcher.hpp"

namespace velka::games::testing {
namespace {

class GameCommandsFromThePage : public LaunchTest {
  protected:
    // Gives the application state the fixture's token store, session services and games, so
    // commands dispatched as the page sends them reach the same loopback API and temporary home
    // folder that the fixture's helpers prepare.
    GameCommandsFromThePage() {
        state_.tokens = tokens();
        state_.session.emplace(services());
        state_.games.emplace(games());
    }
    // The state must outlive every command task: stop them first.
    ~GameCommandsFromThePage() override {
        finish_background_tasks();
        // The runtime stops only after every background task has ended, while state_, a member of
        // this class, still exists.
        runtime().stop();
    }

    // The answer as the page receives it: {"resolved", "value"}.
    platform::RecordingResponder::Answer call(std::string name, nlohmann::json args) {
        auto responder = std::make_shared<platform::RecordingResponder>();
        // dispatch_command only says whether it took the command; the answer arrives later through
        // the responder, so the call then waits for it.
        const bool handled = shell::dispatch_command(state_, {.name = std::move(name),
                                                              .args = std::move(args),
                                                              .window_label = "main",
                                                              .responder = responder});
        EXPECT_TRUE(handled);
        auto answer = responder->wait_for_answer();
        // Throws rather than asserting, since the function must return an Answer and has none to
        // give.
        if (!answer) throw std::runtime_error("no answer");
        return *answer;
    }

    // Built on the fixture's runtime and opener, so a launch made through the page is seen by
    // steam_opener(); the constructor fills in the remaining services.
    shell::AppState state_{runtime(), steam_opener()};
};

TEST_F(GameCommandsFromThePage, LaunchServerTakesTheIdAndLocaleAndOpensThroughTheApplicationsOpener) {
    store_token("t1");
    install_steam();
    install_rust();
    serve_descriptor(steam_descriptor());

    const auto answer = call("launch_server", {{"serverId", kServerId}, {"locale", "es"}});
    EXPECT_TRUE(answer.resolved);
    EXPECT_EQ(answer.value.dump(), R"({"outcome":"launchRequested","address":"203.0.113.7:28015"})");
    EXPECT_EQ(steam_opener().opened(), std::vector<std::string>{"steam://connect/203.0.113.7:28015"});
    // The locale taken from the page's args reaches the descriptor fetch as its x-locale header.
    EXPECT_EQ(requests_to(kDescriptorPath).at(0).header("x-locale"), "es");
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(GameCommandsFromThePage, PingServerAndDetectGamesAnswerTheirJson) {
    auto descriptor = steam_descriptor();
    descriptor["ping"]["port"] = 0;  // fetched, never probed
    serve_descriptor(descriptor);
    const auto ping = call("ping_server", {{"serverId", kServerId}});
    EXPECT_TRUE(ping.resolved);
    EXPECT_EQ(ping.value.dump(), "null");
    EXPECT_EQ(requests_to(kDescriptorPath).size(), 1u);

    // An id six characters long fails the local check, so the page sees a rejection carrying
    // bad_server's JSON.
    const auto refused = call("ping_server", {{"serverId", "rust-1"}});
    EXPECT_FALSE(refused.resolved);
    EXPECT_EQ(refused.value.dump(), errors::bad_server().to_json().dump());

    install_steam();
    const auto detection = call("detect_games", nlohmann::json::object());
    EXPECT_TRUE(detection.resolved);
    EXPECT_EQ(detection.value["steamFound"], true);
    // The list has three entries even though only Steam is installed.
    EXPECT_EQ(detection.value["games"].size(), 3u);
}

}  // namespace
}  // namespace velka::games::testing
