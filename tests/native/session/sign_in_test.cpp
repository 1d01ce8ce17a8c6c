/*
 * Tests sign_in and cancel_sign_in against the fixture's loopback API server and fake browser. The
 * token endpoint and logout replies are scripted, the browser brings a code, a denial or nothing,
 * and the memory credential store can be made to fail or be probed. A test either runs a flow to
 * completion with run, or starts it detached with start_sign_in and collects it with answer_of, so
 * a second sign-in or a cancel can overlap the first. The checks look at the stored token, the
 * tokens sent to logout, the reply pages shown in the browser, and the release of the
 * SIGN_IN_ACTIVE flag.
 */
#include "session/sign_in.hpp"
#include "session/pkce.hpp"
#include "session/reply_pages.hpp"

#include "session_fixture.hpp"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace velka::session {
namespace {

using namespace std::chrono_literals;
using platform::CredentialErrorKind;
using platform::MemoryCredentialStore;
using test::Reply;
using testing::FakeBrowser;
using testing::page_names;
using testing::SessionFixture;
using Answer = Result<nlohmann::ordered_json, CommandError>;
using Call = MemoryCredentialStore::Call;

constexpr const char* kTokenPath = "/v1/oauth/launcher/token";
constexpr const char* kLogoutPath = "/v1/auth/logout";

// Body of a successful exchange reply; the token is spliced in as given, so callers can choose its
// length, as the 1281-character case does.
std::string token_reply(std::string_view token) {
    return R"({"accessToken":")" + std::string(token) + R"(","expiresAt":"2030-01-01T00:00:00Z"})";
}

template <class T>
asio::awaitable<void> fulfil(asio::awaitable<T> task, std::shared_ptr<std::promise<T>> done) {
    try {
        done->set_value(co_await std::move(task));
    } catch (...) {
        done->set_exception(std::current_exception());
    }
}

class SignIn : public SessionFixture, public ::testing::Test {
  protected:
    SignIn() {
        // Every test starts with an exchange that answers "new-token" and a logout that answers
        // 204; a test changes these by calling reply again.
        api().reply(kTokenPath, Reply::json(200, token_reply("new-token")));
        api().reply(kLogoutPath, Reply::text(204));
    }

    Answer sign_in_now(std::optional<std::string> locale = std::nullopt) {
        return run(sign_in(services(), tokens(), std::move(locale)));
    }
    std::future<Answer> start_sign_in(std::optional<std::string> locale = std::nullopt) {
        auto done = std::make_shared<std::promise<Answer>>();
        auto answer = done->get_future();
        // Unlike run, the flow is spawned straight on the runtime's executor without a strand and
        // is not waited for; the caller collects it with answer_of.
        runtime::spawn_detached(runtime().executor(),
                                fulfil(sign_in(services(), tokens(), std::move(locale)), done));
        return answer;
    }
    static Answer answer_of(std::future<Answer>& pending) {
        // A flow that does not finish within 20 s throws, so the test fails instead of blocking.
        if (pending.wait_for(20s) != std::future_status::ready) throw std::runtime_error("sign_in hung");
        return pending.get();
    }
    Answer cancel_now() { return run(cancel_sign_in(services())); }

    // The bearer tokens that reached logout, once `count` of them have (a guard, not a timing); then,
    // after the background tasks started so far have run, that no other one is on its way.
    std::vector<std::string> logged_out(std::size_t count) {
        std::vector<std::string> tokens;
        api().wait_for_requests(api().requests().size());
        // however long a busy machine takes: ctest's time-out ends a test whose request never comes
        while (tokens.size() < count) {
            // The list is rebuilt on each pass, so a logout is never counted twice; a logout
            // without an authorization header counts as "".
            tokens.clear();
            for (const auto& request : api().requests()) {
                if (request.target == kLogoutPath)
                    tokens.push_back(request.header("authorization").value_or(""));
            }
            if (tokens.size() < count) std::this_thread::sleep_for(10ms);
        }
        fence_background();
        return tokens;
    }
    // The flow counts as released once SIGN_IN_ACTIVE is back to 0, which is what lets the next
    // sign_in be accepted.
    bool flag_released() { return flow().SIGN_IN_ACTIVE.load() == 0; }
};

TEST_F(SignIn, TheBrowserBringsACodeThatIsTradedStoredAndConfirmed) {
    const auto answer = sign_in_now("en");
    ASSERT_TRUE(answer) << answer.error().message();
    // A successful sign-in answers JSON null, not an object.
    EXPECT_TRUE(answer->is_null());
    EXPECT_EQ(stored_token(), "new-token");
    EXPECT_EQ(tokens()->load(), "new-token");
    EXPECT_EQ(focus_calls(), 1);
    EXPECT_TRUE(flag_released());

    const auto opened = browser().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with(api().origin() +
                                      "/en/launcher/authorize?redirect_uri=http%3A%2F%2F127.0.0.1%3A"));
    // callback_of splits the opened URL into its redirect and state; 32 characters is what
    // random_urlsafe(24) produces.
    const auto [redirect, state] = FakeBrowser::callback_of(opened[0]);
    EXPECT_EQ(state.size(), 32u);

    // The token request carries the code, the verifier of the page's challenge and the same redirect.
    const auto requests = api().requests();
    // Only the exchange went out: with nothing stored beforehand, there is no old token to revoke.
    ASSERT_EQ(requests.size(), 1u);
    const auto body = nlohmann::json::parse(requests[0].body);
    EXPECT_EQ(body["code"], "the-code");
    EXPECT_EQ(body["redirectUri"], redirect);
    // search_params()[1] is the second query pair, which the URL puts right after redirect_uri.
    // Hashing the verifier sent to the token endpoint must give exactly this challenge.
    const auto challenge = net::parse_url(opened[0])->search_params()[1];
    EXPECT_EQ(challenge.name, "code_challenge");
    EXPECT_EQ(pkce_challenge(body["codeVerifier"]), challenge.value);

    EXPECT_EQ(page_names(browser().pages()), std::vector<std::string>{"signed in"});
    EXPECT_EQ(logged_out(0), std::vector<std::string>{});
}

TEST_F(SignIn, TheReplacedTokenIsRevokedButNotTheSameOneStoredAgain) {
    store_token("old-token");
    ASSERT_TRUE(sign_in_now());
    EXPECT_EQ(stored_token(), "new-token");
    // The stored "old-token" is replaced by "new-token" and is then revoked exactly once.
    EXPECT_EQ(logged_out(1), std::vector<std::string>{"Bearer old-token"});
}

TEST_F(SignIn, TheSameTokenAgainIsSavedAndNotRevoked) {
    store_token("new-token");
    ASSERT_TRUE(sign_in_now());
    // Exactly one write and no logout: a token equal to the stored one is written again but never
    // revoked.
    EXPECT_EQ(store().counts().writes, 1);
    EXPECT_EQ(logged_out(0), std::vector<std::string>{});
}

TEST_F(SignIn, ATokenThatCannotBeSavedIsRevokedWithTheOldOneOnlyWhenTheClearWorked) {
    struct Case {
        const char* what;
        std::optional<std::string> old_token;
        bool clear_fails;
        std::string new_token;
        std::vector<std::string> revoked;
    };
    // When the save fails, the new token is always revoked. The old one is revoked as well only
    // when clearing it from the store worked, as in case two; when the clear fails, as in case
    // three, the old token is left alone.
    const Case cases[] = {
        {"no old token", std::nullopt, false, "new-token", {"Bearer new-token"}},
        {"old token, clear works", "old-token", false, "new-token", {"Bearer new-token", "Bearer old-token"}},
        {"old token, clear fails", "old-token", true, "new-token", {"Bearer new-token"}},
        // Valid for the exchange, too long for the credential store.
        {"token over the store's limit",
         std::nullopt,
         false,
         std::string(1281, 'L'),
         {"Bearer " + std::string(1281, 'L')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh SessionFixture, so store failures and request logs do not carry
        // over between cases; the TEST_F's own fixture goes unused.
        SessionFixture fixture;
        fixture.api().reply(kTokenPath, Reply::json(200, token_reply(c.new_token)));
        fixture.api().reply(kLogoutPath, Reply::text(204));
        if (c.old_token) fixture.store_token(*c.old_token);
        // Writes are forced to fail only for tokens of at most 1280 characters; the 1281-character
        // token is left to fail on the store's own length limit.
        if (c.new_token.size() <= 1280) fixture.store().fail_calls(Call::write, CredentialErrorKind::failure);
        if (c.clear_fails) fixture.store().fail_calls(Call::remove, CredentialErrorKind::failure);

        const auto answer = fixture.run(sign_in(fixture.services(), fixture.tokens(), std::nullopt));
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error(), errors::keyring_save());
        EXPECT_EQ(page_names(fixture.browser().pages()), std::vector<std::string>{"not completed"});
        EXPECT_EQ(fixture.focus_calls(), 0);

        std::vector<std::string> revoked;
        // however long a busy machine takes: ctest's time-out ends a test whose request never comes
        while (revoked.size() < c.revoked.size()) {
            revoked.clear();
            for (const auto& request : fixture.api().requests()) {
                if (request.target == kLogoutPath) revoked.push_back(*request.header("authorization"));
            }
            if (revoked.size() < c.revoked.size()) std::this_thread::sleep_for(10ms);
        }
        fixture.fence_background();
        // The new and old tokens are revoked by separate background tasks whose order at the
        // server is not fixed, so both lists are sorted before comparing.
        std::sort(revoked.begin(), revoked.end());
        auto expected = c.revoked;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(revoked, expected);
        // The exchange and the revokes: nothing else went out.
        EXPECT_EQ(fixture.http_uses(), static_cast<int>(1 + c.revoked.size()));
    }
}

TEST_F(SignIn, TheBrowserHearsOfTheSignInOnlyOnceTheTokenIsStored) {
    std::mutex mutex;
    std::vector<std::string> events;
    // The probe runs on each write and sleeps 100 ms before recording it. If the page were sent
    // before the save finished, "page" would be recorded first and the order check would fail.
    store().set_probe([&](Call call) {
        if (call != Call::write) return;
        // Long enough for a page sent before the save to arrive first.
        std::this_thread::sleep_for(100ms);
        std::lock_guard lock(mutex);
        events.push_back("saved");
    });
    browser().on_page([&](const std::string&) {
        std::lock_guard lock(mutex);
        events.push_back("page");
    });
    ASSERT_TRUE(sign_in_now());
    browser().pages();
    std::lock_guard lock(mutex);
    EXPECT_EQ(events, (std::vector<std::string>{"saved", "page"}));
}

TEST_F(SignIn, FailuresOfTheBrowserPartReleaseTheFlow) {
    struct Case {
        const char* what;
        FakeBrowser::Behaviour behaviour;
        std::function<void(SessionFixture&)> arrange;
        CommandError error;
        bool browser_opened;
    };
    // For the two configuration cases browser_opened is false: those errors are raised before the
    // browser is opened, while every other failure comes after the single open.
    const Case cases[] = {
        {"denied in the browser", FakeBrowser::Behaviour::bring_denial, nullptr, errors::denied(), true},
        {"no callback in time", FakeBrowser::Behaviour::stay_idle,
         [](SessionFixture& f) { f.services().timings.sign_in_wait = 100ms; }, errors::timeout(), true},
        {"no browser", FakeBrowser::Behaviour::fail_to_open, nullptr, errors::browser(), true},
        {"invalid build configuration", FakeBrowser::Behaviour::bring_code,
         [](SessionFixture& f) {
             // Setting config_error makes sign_in fail with exactly that error, even though the
             // endpoints are otherwise valid.
             f.services().endpoints.config_error = errors::config("VELKA_WEB_URL must use https");
         },
         errors::config("VELKA_WEB_URL must use https"), false},
        {"sign-in page base that does not parse", FakeBrowser::Behaviour::bring_code,
         [](SessionFixture& f) { f.services().endpoints.web_base = "not a base"; }, errors::config_web_base(),
         false},
        {"exchange refused", FakeBrowser::Behaviour::bring_code,
         [](SessionFixture& f) { f.api().reply(kTokenPath, Reply::json(500, "{}")); },
         errors::exchange_failed(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionFixture fixture;
        fixture.api().reply(kTokenPath, Reply::json(200, token_reply("new-token")));
        fixture.browser().set_behaviour(c.behaviour);
        if (c.arrange) c.arrange(fixture);
        const auto answer = fixture.run(sign_in(fixture.services(), fixture.tokens(), std::nullopt));
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error(), c.error);
        EXPECT_EQ(fixture.flow().SIGN_IN_ACTIVE.load(), 0);
        EXPECT_EQ(fixture.browser().opened().size(), c.browser_opened ? 1u : 0u);
        EXPECT_EQ(fixture.stored_token(), std::nullopt);
        // Accepted again at once.
        fixture.browser().set_behaviour(FakeBrowser::Behaviour::bring_code);
        fixture.api().reply(kTokenPath, Reply::json(200, token_reply("new-token")));
        fixture.services().endpoints =
            ServiceEndpoints::valid(fixture.api().origin(), fixture.api().origin());
        EXPECT_TRUE(fixture.run(sign_in(fixture.services(), fixture.tokens(), std::nullopt)));
    }
}

TEST_F(SignIn, OneAtATimeAndCancelWhileWaiting) {
    // With stay_idle the browser never brings a callback, so the first flow keeps waiting and
    // holds the flow.
    browser().set_behaviour(FakeBrowser::Behaviour::stay_idle);
    auto first = start_sign_in();
    // Waiting for the open makes sure the first flow owns the flag before the second sign_in tries
    // to start.
    ASSERT_TRUE(browser().wait_for_open());
    const auto second = sign_in_now();
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), errors::in_progress());

    EXPECT_EQ(cancel_now().value(), true);
    // cancel_sign_in waited for the flow to let go: a sign_in right after it is accepted.
    EXPECT_TRUE(flag_released());
    const auto answer = answer_of(first);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), errors::cancelled());
    // A second cancel answers false: the first flow has already ended, so nothing is left to
    // cancel.
    EXPECT_EQ(cancel_now().value(), false);

    browser().set_behaviour(FakeBrowser::Behaviour::bring_code);
    EXPECT_TRUE(sign_in_now());
}

TEST_F(SignIn, CancelWithNothingRunningAnswersFalseAtOnce) {
    services().timings.cancel_poll = 10s;  // any wait would show
    EXPECT_EQ(cancel_now().value(), false);
}

TEST_F(SignIn, CancelDuringTheExchangeAbandonsItAndTheBrowserIsToldItDidNotComplete) {
    // A stalled reply leaves the exchange request open, so the flow stays in the exchange phase.
    api().reply(kTokenPath, Reply::stall());
    auto pending = start_sign_in();
    ASSERT_TRUE(api().wait_for_requests(1));
    EXPECT_EQ(cancel_now().value(), true);
    const auto answer = answer_of(pending);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), errors::cancelled());
    // Abandoning the exchange closes the client's connection to the server, and the server
    // observes the close.
    EXPECT_TRUE(api().wait_for_client_closes(1));
    EXPECT_EQ(page_names(browser().pages()), std::vector<std::string>{"not completed"});
    EXPECT_EQ(stored_token(), std::nullopt);
}

TEST_F(SignIn, ACancelBeforeTheWaitEndsTheSignInOnceItWaits) {
    services().timings.cancel_polls = 2;
    // hold keeps the browser's open call from returning until release, so the cancel arrives
    // before the flow begins its wait.
    browser().hold();
    auto pending = start_sign_in();
    ASSERT_TRUE(browser().wait_for_open());
    // The sign-in is still opening the browser: the signal is delivered, the flag stays set.
    EXPECT_EQ(cancel_now().value(), true);
    EXPECT_FALSE(flag_released());
    browser().release();
    const auto answer = answer_of(pending);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), errors::cancelled());
    // The browser was still opened once: the cancel does not stop the open, it ends the flow at
    // its wait.
    EXPECT_EQ(browser().opened().size(), 1u);
}

TEST_F(SignIn, ANewSignInMayStartWhileThePreviousOneStoresItsToken) {
    std::promise<void> saving;
    std::promise<void> finish_saving;
    auto finish = finish_saving.get_future().share();
    bool first_write = true;
    store().set_probe([&, finish](Call call) {
        // Only the first write, the first sign-in saving its token, is blocked; std::exchange
        // clears first_write, so any later write passes straight through.
        if (call != Call::write || !std::exchange(first_write, false)) return;
        saving.set_value();
        finish.wait();
    });
    auto first = start_sign_in();
    // From here the first flow is inside its credential write and waits on finish_saving.
    saving.get_future().wait();

    browser().set_behaviour(FakeBrowser::Behaviour::stay_idle);
    auto second = start_sign_in();
    // Waiting for the second open means the second flow has claimed the flow and is waiting for
    // its callback.
    ASSERT_TRUE(browser().wait_for_open(2));
    // The storing one has nothing left to cancel; the new one is waiting and is cancelled.
    EXPECT_EQ(cancel_now().value(), true);
    EXPECT_EQ(answer_of(second).error(), errors::cancelled());

    // Releasing the write lets the first flow finish; its token is stored even though a cancel
    // happened in between.
    finish_saving.set_value();
    EXPECT_TRUE(answer_of(first));
    EXPECT_EQ(stored_token(), "new-token");
}

TEST_F(SignIn, AWindowThatCannotTakeTheFocusChangesNothing) {
    // A focus callback that throws still leaves the sign-in successful, with the token stored.
    services().focus_main_window = [] { throw std::runtime_error("no window main"); };
    const auto answer = sign_in_now();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->is_null());
    EXPECT_EQ(stored_token(), "new-token");
}

}  // namespace
}  // namespace velka::session
