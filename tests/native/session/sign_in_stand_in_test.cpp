// Sign-in through the platform stand-in's own sign-in page and token endpoint, once with the injected
// browser and once with a real headless Chromium, and what the platform does with the token afterwards.

#include "session/account_commands.hpp"
#include "session/api_gateway.hpp"
#include "session/reply_pages.hpp"
#include "session/sign_in.hpp"

#include "chromium_opener.hpp"
#include "session_fixture.hpp"
#include "stand_in.hpp"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace velka::session {
namespace {

using testing::ChromiumOpener;
using testing::FakeBrowser;
using testing::page_names;
using testing::SessionFixture;
using testing::StandIn;

class SignInOnTheStandIn : public SessionFixture, public ::testing::Test {
  protected:
    void SetUp() override {
        if (!stand_in.running()) GTEST_SKIP() << "node or the platform stand-in is not available";
        services().endpoints = ServiceEndpoints::valid(stand_in.origin(), stand_in.origin());
        browser().set_behaviour(FakeBrowser::Behaviour::visit_page);
    }

    // The log entries of one path, once at least `count` of them are there (a guard, not a timing).
    nlohmann::json requests_to(const std::string& path, std::size_t count = 1) {
        nlohmann::json found = nlohmann::json::array();
        // however long a busy machine takes: ctest's time-out ends a test whose request never comes
        for (;;) {
            // The list is rebuilt from the whole log on each pass, so an entry is never counted
            // twice, and the loop ends as soon as the path has at least `count` entries.
            found = nlohmann::json::array();
            for (const auto& entry : stand_in.log()) {
                if (entry.value("path", "") == path) found.push_back(entry);
            }
            if (found.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return found;
    }

    StandIn stand_in;
};

TEST_F(SignInOnTheStandIn, TheTokenFromThePlatformOpensTheAccountUntilSignOutRevokesIt) {
    stand_in.scenario({{"signIn", "auto"}});
    // With locale "en" the page is requested at /en/launcher/authorize, which is the path looked
    // up below.
    const auto answer = run(sign_in(services(), tokens(), "en"));
    ASSERT_TRUE(answer) << answer.error().message();
    EXPECT_EQ(page_names(browser().pages()), std::vector<std::string>{"signed in"});
    const auto token = stored_token();
    ASSERT_TRUE(token);

    // The page got the five pairs in their order; the platform took the code with its verifier.
    const auto page = requests_to("/en/launcher/authorize");
    ASSERT_EQ(page.size(), 1u);
    // The logged query starts with '?', which substr(1) drops before parsing; the names are then
    // compared in order, not as a set.
    const auto pairs = net::parse_form_urlencoded(page[0]["query"].get<std::string>().substr(1));
    std::vector<std::string> names;
    for (const auto& pair : pairs) names.push_back(pair.name);
    EXPECT_EQ(names, (std::vector<std::string>{"redirect_uri", "code_challenge", "code_challenge_method",
                                               "state", "device"}));
    EXPECT_EQ(requests_to("/v1/oauth/launcher/token").size(), 1u);

    // The token that sign_in stored opens /v1/me with a 200.
    const auto me = run(api_request(services(), tokens(), "GET", "/v1/me", std::nullopt, std::nullopt));
    ASSERT_TRUE(me);
    EXPECT_EQ((*me)["status"], 200);

    ASSERT_TRUE(run(sign_out(services(), tokens())));
    const auto logout = requests_to("/v1/auth/logout");
    ASSERT_EQ(logout.size(), 1u);
    // Logout carried the very token that sign_in stored, as a bearer header.
    EXPECT_EQ(logout[0]["headers"]["authorization"], "Bearer " + *token);

    // The revoked token, were it still stored, ends the session at the next request.
    store_token(*token);
    auto restarted = std::make_shared<TokenStore>(store(), api().origin());
    const auto after = run(api_request(services(), restarted, "GET", "/v1/me", std::nullopt, std::nullopt));
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["status"], 401);
    EXPECT_EQ((*after)["sessionEnded"], true);
    EXPECT_EQ(stored_token(), std::nullopt);
}

TEST_F(SignInOnTheStandIn, ARefusalOnThePageIsDenied) {
    stand_in.scenario({{"signIn", "deny"}});
    // Without a locale the page path has no language prefix, hence "/launcher/authorize" below.
    const auto answer = run(sign_in(services(), tokens(), std::nullopt));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), errors::denied());
    EXPECT_EQ(page_names(browser().pages()), std::vector<std::string>{"cancelled"});
    EXPECT_EQ(requests_to("/launcher/authorize").size(), 1u);
}

TEST_F(SignInOnTheStandIn, OneAtATimeWhileTheConsentPageWaitsAndCancelDuringTheExchange) {
    // The consent page waits for a click that never comes.
    auto waiting_answer =
        std::async(std::launch::async, [this] { return run(sign_in(services(), tokens(), std::nullopt)); });
    // Waiting for the page request makes sure the first sign-in already holds the flow before the
    // second one starts.
    ASSERT_EQ(requests_to("/launcher/authorize").size(), 1u);
    const auto second = run(sign_in(services(), tokens(), std::nullopt));
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), errors::in_progress());
    EXPECT_EQ(run(cancel_sign_in(services())).value(), true);
    auto waiting = waiting_answer.get();
    ASSERT_FALSE(waiting);
    EXPECT_EQ(waiting.error(), errors::cancelled());

    // Now the page allows at once, but the platform never answers the exchange.
    stand_in.scenario({{"signIn", "auto"}, {"tokenStall", true}});
    auto exchanging_answer =
        std::async(std::launch::async, [this] { return run(sign_in(services(), tokens(), std::nullopt)); });
    ASSERT_EQ(requests_to("/v1/oauth/launcher/token").size(), 1u);
    EXPECT_EQ(run(cancel_sign_in(services())).value(), true);
    auto exchanging = exchanging_answer.get();
    ASSERT_FALSE(exchanging);
    EXPECT_EQ(exchanging.error(), errors::cancelled());
    EXPECT_EQ(page_names(browser().pages()), std::vector<std::string>{"not completed"});
    EXPECT_EQ(stored_token(), std::nullopt);
}

TEST_F(SignInOnTheStandIn, ATokenThatCannotBeStoredIsRevokedOnThePlatform) {
    stand_in.scenario({{"signIn", "auto"}});
    // Every credential write fails as inaccessible, so the token obtained in the exchange cannot
    // be saved.
    store().fail_calls(platform::MemoryCredentialStore::Call::write,
                       platform::CredentialErrorKind::inaccessible);
    const auto answer = run(sign_in(services(), tokens(), std::nullopt));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), errors::keyring_save());
    // The unsaved token is still sent to logout, so it does not stay valid on the platform.
    const auto logout = requests_to("/v1/auth/logout");
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(page_names(browser().pages()), std::vector<std::string>{"not completed"});
}

// The Ukrainian paragraph of a reply page.
std::string ukrainian_text(std::string_view page) {
    // Adding 3 skips the "<p>" tag itself; the text runs up to the first "</p>" after it.
    const auto start = page.find("<p>") + 3;
    return std::string(page.substr(start, page.find("</p>", start) - start));
}

TEST_F(SignInOnTheStandIn, AHeadlessChromiumCompletesTheSignIn) {
    if (!ChromiumOpener::available()) GTEST_SKIP() << "no Chromium at " << testing::kChromium;
    stand_in.scenario({{"signIn", "auto"}});
    ChromiumOpener chromium;
    SessionServices with_chromium{.executor = services().executor,
                                  .blocking = services().blocking,
                                  .http = services().http,
                                  .opener = chromium,
                                  .focus_main_window = {},
                                  .endpoints = services().endpoints,
                                  .environment = services().environment,
                                  .flow = flow(),
                                  .timings = {}};
    const auto answer = run(sign_in(with_chromium, tokens(), std::nullopt));
    ASSERT_TRUE(answer) << answer.error().message();
    // Chromium's final document must contain the Ukrainian paragraph of the signed-in reply page,
    // which shows it followed the redirect to the callback and was shown the reply.
    const std::string document = chromium.document();
    EXPECT_NE(document.find(ukrainian_text(SIGNED_IN_PAGE)), std::string::npos) << document;
    const auto token = stored_token();
    ASSERT_TRUE(token);
    // The token stored through the Chromium run opens /v1/me just as one stored through the fake
    // browser does.
    const auto me = run(api_request(with_chromium, tokens(), "GET", "/v1/me", std::nullopt, std::nullopt));
    ASSERT_TRUE(me);
    EXPECT_EQ((*me)["status"], 200);
}

}  // namespace
}  // namespace velka::session
