// What launch_server answers when it reaches a decision, what it hands the system, and what it reports.

#include "launch_fixture.hpp"

namespace velka::games::testing {
namespace {

using test::Reply;

TEST_F(LaunchTest, HandsSteamTheConnectUriWhenSteamAndTheGameAreInstalled) {
    store_token("t1");
    install_steam();
    install_rust();
    serve_descriptor(steam_descriptor());

    const auto answer = launch(kServerId, "en");
    // On failure the error code is printed to explain the assertion.
    ASSERT_TRUE(answer) << answer.error().code();
    // The page's answer uses camelCase outcomes, while the report checked below uses snake_case.
    EXPECT_EQ(answer->dump(), R"({"outcome":"launchRequested","address":"203.0.113.7:28015"})");
    EXPECT_EQ(steam_opener().opened(), std::vector<std::string>{"steam://connect/203.0.113.7:28015"});

    const auto fetches = requests_to(kDescriptorPath);
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].method, "GET");
    // The locale reaches the descriptor fetch but, as checked below, not the report.
    EXPECT_EQ(fetches[0].header("x-locale"), "en");
    // reports() first waits for background tasks, so the report posted after the answer is already
    // recorded.
    EXPECT_EQ(reports(),
              std::vector<std::string>{
                  R"({"outcome":"launch_requested","serverId":"8245f60a-1c3e-4284-b553-374f45068244"})"});
    const auto report = requests_to(kReportPath).at(0);
    EXPECT_EQ(report.method, "POST");
    // The report carries the stored token as a bearer credential.
    EXPECT_EQ(report.header("authorization"), "Bearer t1");
    EXPECT_EQ(report.header("content-type"), "application/json");
    EXPECT_EQ(report.header("x-locale"), std::nullopt);
}

TEST_F(LaunchTest, AnIpv6HostIsBracketedInTheAddressAndTheUri) {
    store_token("t1");
    install_steam();
    install_rust();
    auto descriptor = steam_descriptor();
    // The host is the bare IPv6 form; the answer's address adds the brackets, and the uri must
    // already carry them to be accepted.
    descriptor["host"] = "2001:db8::5";
    descriptor["port"] = 27015;
    descriptor["uri"] = "steam://connect/[2001:db8::5]:27015";
    serve_descriptor(descriptor);

    const auto answer = launch();
    ASSERT_TRUE(answer) << answer.error().code();
    EXPECT_EQ(answer->dump(), R"({"outcome":"launchRequested","address":"[2001:db8::5]:27015"})");
    EXPECT_EQ(steam_opener().opened(), std::vector<std::string>{"steam://connect/[2001:db8::5]:27015"});
}

TEST_F(LaunchTest, MissingSteamOrGameIsAnOutcomeNotAnError) {
    struct Case {
        const char* name;
        bool steam;
        bool rust;
        const char* game_id;
        const char* answer;
        const char* report;
    };
    const Case cases[] = {
        {"no Steam", false, false, "rust",
         R"({"outcome":"clientMissing","address":"203.0.113.7:28015","missing":"steam"})",
         R"({"detail":"steam","outcome":"client_missing","serverId":"8245f60a-1c3e-4284-b553-374f45068244"})"},
        {"Steam without the game", true, false, "rust",
         R"({"outcome":"clientMissing","address":"203.0.113.7:28015","missing":"game"})",
         R"({"detail":"game","outcome":"client_missing","serverId":"8245f60a-1c3e-4284-b553-374f45068244"})"},
        {"a game the detection does not know", true, true, "dota",
         R"({"outcome":"clientMissing","address":"203.0.113.7:28015","missing":"game"})",
         R"({"detail":"game","outcome":"client_missing","serverId":"8245f60a-1c3e-4284-b553-374f45068244"})"},
    };
    store_token("t1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty home folder, since an earlier case may have installed
        // Steam and the game.
        clear_home();
        if (c.steam) install_steam();
        if (c.rust) install_rust();
        auto descriptor = steam_descriptor();
        // A gameId the detection does not know counts as a missing game, not an error, even with
        // Steam and a game installed.
        descriptor["gameId"] = c.game_id;
        serve_descriptor(descriptor);

        const auto answer = launch();
        ASSERT_TRUE(answer) << answer.error().code();
        EXPECT_EQ(answer->dump(), c.answer);
        // back() reads the newest report, since reports pile up across the cases.
        EXPECT_EQ(reports().back(), c.report);
    }
    // No case handed anything to the opener.
    EXPECT_TRUE(steam_opener().opened().empty());
}

TEST_F(LaunchTest, AManualAddressNeedsNoSteamAndIgnoresTheUri) {
    store_token("t1");
    auto descriptor = steam_descriptor();
    descriptor["gameId"] = "minecraft";
    descriptor["method"] = "manual_address";
    // A Steam uri is set to show that manual_address neither checks nor uses it.
    descriptor["uri"] = "steam://connect/elsewhere:1";
    descriptor["host"] = "mc.kelu-velka.gg";
    descriptor["port"] = 25565;
    descriptor["note"] = "Multiplayer, Add Server";
    serve_descriptor(descriptor);

    const auto answer = launch();
    ASSERT_TRUE(answer) << answer.error().code();
    EXPECT_EQ(answer->dump(),
              R"({"outcome":"manual","address":"mc.kelu-velka.gg:25565","note":"Multiplayer, Add Server"})");
    EXPECT_TRUE(steam_opener().opened().empty());
    // The report names the method as its detail, while the answer carries the note instead.
    EXPECT_EQ(reports(),
              std::vector<std::string>{R"({"detail":"manual_address","outcome":"launch_requested",)"
                                       R"("serverId":"8245f60a-1c3e-4284-b553-374f45068244"})"});
}

TEST_F(LaunchTest, ASteamThatDoesNotOpenFailsAndReportsOurOwnWordsNotTheSystems) {
    store_token("t1");
    install_steam();
    install_rust();
    serve_descriptor(steam_descriptor());
    // A long system text holding a home path: it reaches neither the answer nor the report, which
    // carry fixed words.
    const std::string system_text = std::string(250, 'x') + " /home/player: no handler for steam";
    refuse_opening(system_text);

    const auto answer = launch();
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().to_json().dump(), errors::open_failed().to_json().dump());
    // The opener was still called once; the failure comes from its reply.
    EXPECT_EQ(steam_opener().opened(), std::vector<std::string>{"steam://connect/203.0.113.7:28015"});
    EXPECT_EQ(reports(), std::vector<std::string>{
                             R"({"detail":"the system did not open the Steam connect URI",)"
                             R"("outcome":"failed","serverId":"8245f60a-1c3e-4284-b553-374f45068244"})"});
}

}  // namespace
}  // namespace velka::games::testing
