// launch_server's refusals: each answers its CommandError and reports nothing.

#include "launch_fixture.hpp"

#include "platform/game_roots.hpp"

#include <asio/ip/tcp.hpp>

#include <stdexcept>

namespace velka::games::testing {
namespace {

using test::Reply;

// Errors are compared by their serialised JSON, the form the page receives.
std::string error_json(const CommandError& error) {
    return error.to_json().dump();
}

TEST_F(LaunchTest, ServerIdsThatFailTheCheckAreRefusedBeforeAnyRequest) {
    store_token("t1");
    // The 35- and 37-byte ids fail on length; the 36-byte ones fail on content: a two-byte letter,
    // a g, which is not hexadecimal, or a slash.
    const std::string bad_ids[] = {
        "",
        std::string(35, 'a'),
        std::string(37, 'a'),
        std::string(34, 'a') + "\xC3\xA4",  // 36 bytes, one of them a non-ASCII letter
        "8245f60a-1c3e-4284-b553-374f4506824g",
        "8245f60a/1c3e-4284-b553-374f45068244",
    };
    for (const std::string& id : bad_ids) {
        const auto answer = launch(id);
        ASSERT_FALSE(answer) << id;
        EXPECT_EQ(error_json(answer.error()), error_json(errors::bad_server())) << id;
    }
    // No refused id produced a request, so the check runs before the descriptor fetch.
    EXPECT_TRUE(api().requests().empty());

    // Where the dashes stand is not checked: 36 dashes are an id, and the platform is asked about it.
    const std::string dashes(36, '-');
    EXPECT_EQ(launch(dashes).error().code(), "not_launchable");
    // The dashes are placed into the request path as they are.
    EXPECT_EQ(requests_to("/v1/servers/" + dashes + "/launch").size(), 1u);
}

TEST_F(LaunchTest, AnyStatusButTwoHundredIsNotLaunchableWithThePlatformsOwnMessageWhenItHasOne) {
    struct Case {
        int status;
        std::string body;  // empty: no body
        std::string message;
    };
    // The text used whenever the platform's body yields no usable message.
    const std::string fallback = errors::not_launchable_default().message();
    // Only a non-empty string at error.message is passed through, whatever the status; a numeric
    // message, a string error, an array, an empty or HTML body, and a 2xx other than 200, even one
    // carrying a valid descriptor, all fall back to the default.
    const Case cases[] = {
        {404, R"({"error":{"code":"maintenance","message":"Server is under maintenance"}})",
         "Server is under maintenance"},
        {409, R"({"error":{"message":"Demo entries cannot be launched","details":null}})",
         "Demo entries cannot be launched"},
        // An empty text would show the player nothing: the default stands in for it.
        {404, R"({"error":{"message":""}})", fallback},
        {404, R"({"error":{"message":42}})", fallback},
        {404, R"({"error":"gone"})", fallback},
        {404, R"(["error"])", fallback},
        {404, "", fallback},
        {204, "", fallback},
        {201, steam_descriptor().dump(), fallback},
        {401, R"({"error":{"code":"unauthorized","message":"Sign in to continue."}})",
         "Sign in to continue."},
        {500, "<html>oops</html>", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // A case with an empty body is served as a bodiless text reply, any other as JSON with its
        // status.
        api().reply(kDescriptorPath, c.body.empty() ? Reply::text(c.status) : Reply::json(c.status, c.body));
        const auto answer = launch();
        ASSERT_FALSE(answer);
        EXPECT_EQ(error_json(answer.error()), error_json(errors::not_launchable(c.message)));
    }
}

// A 401 to the request that carried the stored token ends the session inside the gateway; the page must
// hear of it. Without a token sent, a 401 is a refusal like any other.
TEST_F(LaunchTest, AFourOhOneThatEndsTheSessionAnswersSessionEnded) {
    // The same 401 is served to two launches: the first carries the stored token, the second has
    // none left.
    const std::string refusal = R"({"error":{"code":"invalid_token","message":"Your session has ended."}})";
    api().reply(kDescriptorPath, Reply::json(401, refusal));
    store_token("t1");
    EXPECT_EQ(error_json(launch().error()), error_json(errors::session_ended()));
    // Ending the session clears the stored token, which is why the second launch sends none.
    EXPECT_EQ(tokens()->load(), std::nullopt);

    // Now that no token was sent, the same reply yields the platform's own message.
    EXPECT_EQ(error_json(launch().error()), error_json(errors::not_launchable("Your session has ended.")));
    // Neither refused launch posts a report.
    EXPECT_TRUE(reports().empty());
}

TEST_F(LaunchTest, DescriptorsThatCannotBeTrustedAreBadDescriptors) {
    // Two kinds: a reply that does not read as this server's descriptor, and one that reads but
    // breaks a launch rule.
    const std::string unreadable = error_json(errors::bad_descriptor_reply());
    const std::string unchecked = error_json(errors::bad_descriptor_rule());
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        std::string error;
    };
    // serverId must equal the requested id exactly, so another id or the same one in capitals is
    // unreadable, as are a missing note or a port given as text.
    const Case cases[] = {
        {"null", [](nlohmann::json& d) { d = nullptr; }, unreadable},
        {"a text", [](nlohmann::json& d) { d = "launch"; }, unreadable},
        {"no note", [](nlohmann::json& d) { d.erase("note"); }, unreadable},
        {"port as text", [](nlohmann::json& d) { d["port"] = "28015"; }, unreadable},
        {"another server", [](nlohmann::json& d) { d["serverId"] = "8245f60a-1c3e-4284-b553-374f45068245"; },
         unreadable},
        {"the id in capitals",
         [](nlohmann::json& d) { d["serverId"] = "8245F60A-1C3E-4284-B553-374F45068244"; }, unreadable},
        {"port 0",
         [](nlohmann::json& d) {
             // The uri follows the port so that port 0 is the only thing wrong.
             d["port"] = 0;
             d["uri"] = "steam://connect/203.0.113.7:0";
         },
         unchecked},
        {"manual with port 0",
         [](nlohmann::json& d) {
             // Port 0 is refused for manual_address too, although that method does not use the
             // uri.
             d["method"] = "manual_address";
             d["port"] = 0;
         },
         unchecked},
        {"a host with a space", [](nlohmann::json& d) { d["host"] = "203.0.113.7 -x"; }, unchecked},
        {"a bracketed host", [](nlohmann::json& d) { d["host"] = "[2001:db8::5]"; }, unchecked},
        {"method in capitals", [](nlohmann::json& d) { d["method"] = "Steam_URI"; }, unchecked},
        {"another method", [](nlohmann::json& d) { d["method"] = "web"; }, unchecked},
        {"no uri", [](nlohmann::json& d) { d.erase("uri"); }, unchecked},
        {"null uri", [](nlohmann::json& d) { d["uri"] = nullptr; }, unchecked},
        {"uri with a trailing slash",
         [](nlohmann::json& d) { d["uri"] = "steam://connect/203.0.113.7:28015/"; }, unchecked},
        {"uri to another server", [](nlohmann::json& d) { d["uri"] = "steam://connect/198.51.100.1:28015"; },
         unchecked},
        {"uri with a command line", [](nlohmann::json& d) { d["uri"] = "steam://run/252490//+exec evil"; },
         unchecked},
    };
    // Steam and the game are installed, so only the descriptor's own fault can stop each launch.
    store_token("t1");
    install_steam();
    install_rust();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto descriptor = steam_descriptor();
        c.change(descriptor);
        serve_descriptor(descriptor);
        const auto answer = launch();
        ASSERT_FALSE(answer);
        EXPECT_EQ(error_json(answer.error()), c.error);
    }
    // No case reached the opener or posted a report.
    EXPECT_TRUE(steam_opener().opened().empty());
    EXPECT_TRUE(reports().empty());
}

TEST_F(LaunchTest, TheGatewaysOwnErrorsPassUnchanged) {
    // A 200 whose body is not JSON is the gateway's bad_response, not a bad descriptor.
    api().reply(kDescriptorPath, Reply::json(200, "{not json"));
    EXPECT_EQ(error_json(launch().error()), error_json(errors::bad_response()));

    // A configuration error set on the endpoints comes back unchanged.
    services().endpoints.config_error = errors::config("VELKA_API_URL: must use https");
    EXPECT_EQ(error_json(launch().error()), error_json(errors::config("VELKA_API_URL: must use https")));

    // A loopback port that nobody listens on any more.
    std::uint16_t closed_port = 0;
    {
        asio::io_context io;
        // Binding port 0 lets the system choose a free port; the acceptor closes at the end of the
        // scope, so nothing listens there afterwards.
        asio::ip::tcp::acceptor acceptor(io, {asio::ip::address_v4::loopback(), 0});
        closed_port = acceptor.local_endpoint().port();
    }
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(closed_port);
    // Replacing the endpoints whole also drops the configuration error set above, so the
    // connection itself is tried and fails.
    services().endpoints = session::ServiceEndpoints::valid(nowhere, nowhere);
    EXPECT_EQ(error_json(launch().error()), error_json(errors::network()));
    EXPECT_TRUE(reports().empty());
}

// A machine whose game roots cannot be read at all.
class BrokenRoots final : public platform::GameRoots {
  public:
    platform::PathStyle path_style() const override { return platform::PathStyle::posix; }
    // Throwing while listing Steam roots makes detection fail outright instead of finding nothing.
    std::vector<std::string> steam_root_candidates() override { throw std::runtime_error("registry gone"); }
    std::optional<std::string> minecraft_folder() override { return std::nullopt; }
};

TEST_F(LaunchTest, ADetectionThatCannotCompleteIsInternal) {
    store_token("t1");
    serve_descriptor(steam_descriptor());
    BrokenRoots roots;
    platform::LinuxFileAccess files;
    // Uses the fixture's own pool, services and opener, so only the detection differs.
    GamesContext broken{runtime().blocking_pool(), roots, files};
    const LaunchServices services{this->services(), broken, steam_opener()};

    // Built directly because the fixture's launch() is bound to its own games context.
    const auto answer = run(launch_server_command(services, tokens(), kServerId, std::nullopt));
    ASSERT_FALSE(answer);
    // The failed detection is answered as internal, and no report is posted.
    EXPECT_EQ(error_json(answer.error()), error_json(errors::internal()));
    EXPECT_TRUE(reports().empty());
}

}  // namespace
}  // namespace velka::games::testing
