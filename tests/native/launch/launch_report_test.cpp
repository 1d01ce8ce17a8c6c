// The launch report's own rules: only with a stored token, and never longer than its bound.

#include "launch_fixture.hpp"

namespace velka::games::testing {
namespace {

using test::Reply;

TEST_F(LaunchTest, WithoutAStoredTokenALaunchReportsNothing) {
    install_steam();
    install_rust();
    serve_descriptor(steam_descriptor());

    const auto answer = launch();
    ASSERT_TRUE(answer) << answer.error().code();
    EXPECT_EQ(answer->dump(), R"({"outcome":"launchRequested","address":"203.0.113.7:28015"})");
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(requests_to(kDescriptorPath).at(0).header("authorization"), std::nullopt);
}

TEST_F(LaunchTest, AReportThePlatformDoesNotAnswerIsAbandonedAtItsBound) {
    store_token("t1");
    api().reply(kReportPath, Reply::stall());
    launch_services().report_bound = std::chrono::milliseconds(50);
    serve_descriptor(steam_descriptor());
    install_steam();

    const auto answer = launch();
    ASSERT_TRUE(answer) << answer.error().code();
    EXPECT_EQ(answer->dump(),
              R"({"outcome":"clientMissing","address":"203.0.113.7:28015","missing":"game"})");
    // Ends, with the request sent and its connection given up.
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_TRUE(api().wait_for_client_closes(1));
}

}  // namespace
}  // namespace velka::games::testing
