/*
 * Exercises sign_out and auth_status through a SessionFixture that provides an in-memory
 * credential store, a scripted API server and the token store. Sign-out deletes the stored token
 * and answers null without waiting for the server-side revoke. The revoke is a POST to the logout
 * route carrying the old token. If there is no token, deletion fails, or the build configuration
 * is invalid, no request is sent. auth_status reports whether a token is stored; a successful
 * answer is reused, while a store failure is not kept.
 */
#include "session/account_commands.hpp"
#include "session/revoke.hpp"

#include "session_fixture.hpp"

#include <gtest/gtest.h>

namespace velka::session {
namespace {

using platform::CredentialErrorKind;
using platform::MemoryCredentialStore;
using test::Reply;
using testing::SessionFixture;
using Call = MemoryCredentialStore::Call;

class AccountCommands : public SessionFixture, public ::testing::Test {
  protected:
    // These helpers run each command with the fixture's services and token store and return its
    // result or CommandError.
    Result<nlohmann::ordered_json, CommandError> sign_out_now() {
        return run(sign_out(services(), tokens()));
    }
    Result<nlohmann::ordered_json, CommandError> auth_status_now() {
        return run(auth_status(services(), tokens()));
    }
};

TEST_F(AccountCommands, SignOutWithoutATokenSendsNothing) {
    auto answer = sign_out_now();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->is_null());
    EXPECT_EQ(auth_status_now().value(), false);
    // HTTP uses are counted only after fence_background, so the zero does not depend on background
    // work not yet having run.
    fence_background();
    EXPECT_EQ(http_uses(), 0);
}

TEST_F(AccountCommands, SignOutAnswersBeforeTheRevokeWhichCarriesTheToken) {
    store_token("t1");
    // The logout route never replies. An answer arriving at all shows that sign_out does not wait
    // for the revoke.
    api().reply("/v1/auth/logout", Reply::stall());
    auto answer = sign_out_now();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->is_null());
    EXPECT_EQ(stored_token(), std::nullopt);
    EXPECT_EQ(auth_status_now().value(), false);

    ASSERT_TRUE(api().wait_for_requests(1));
    const auto revoke = api().requests()[0];
    EXPECT_EQ(revoke.method, "POST");
    EXPECT_EQ(revoke.target, "/v1/auth/logout");
    EXPECT_EQ(revoke.header("authorization"), "Bearer t1");
    EXPECT_EQ(revoke.header("content-type"), "application/json");
    EXPECT_EQ(revoke.body, "{}");
}

TEST_F(AccountCommands, ARevokeWithoutAReplyIsAbandonedAtItsBound) {
    // The bound is cut to 200 ms so the test sees the revoke abandoned quickly. With a stalled
    // reply, only the bound can end the request.
    services().timings.revoke_bound = std::chrono::milliseconds(200);
    api().reply("/v1/auth/logout", Reply::stall());
    revoke_in_background(services(), "t1");
    ASSERT_TRUE(api().wait_for_requests(1));
    // The launcher gives the request up: the server sees its client go away.
    EXPECT_TRUE(api().wait_for_client_closes(1));
}

TEST_F(AccountCommands, SignOutThatCannotDeleteKeepsTheSessionAndRevokesNothing) {
    store_token("t1");
    ASSERT_EQ(auth_status_now().value(), true);
    // Deletion fails. The error is keyring_delete, the session stays signed in, and no revoke is
    // sent for a token that is still stored.
    store().fail_calls(Call::remove, CredentialErrorKind::inaccessible);
    auto answer = sign_out_now();
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), errors::keyring_delete());
    EXPECT_EQ(auth_status_now().value(), true);
    fence_background();
    EXPECT_EQ(http_uses(), 0);
}

TEST_F(AccountCommands, SignOutOfAMisconfiguredBuildIsLocalOnly) {
    store_token("t1");
    // With a config error the token is still deleted, but no request is made to a base the build
    // refused.
    services().endpoints.config_error = errors::config("VELKA_API_URL must use https");
    auto answer = sign_out_now();
    ASSERT_TRUE(answer);
    EXPECT_EQ(stored_token(), std::nullopt);
    fence_background();
    EXPECT_EQ(http_uses(), 0);
}

TEST_F(AccountCommands, AuthStatusIsCachedAfterAnAnswerButNotAfterAFailure) {
    // The first read fails, so the failure must not be cached as an answer.
    store().fail_calls(Call::read, CredentialErrorKind::failure);
    auto failed = auth_status_now();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), errors::keyring_read());

    store().fail_calls(Call::read, std::nullopt);
    store_token("t1");
    EXPECT_EQ(auth_status_now().value(), true);
    EXPECT_EQ(auth_status_now().value(), true);
    // Two reads: the failed one and the first successful one. The third status call is answered
    // from the cache without reading.
    EXPECT_EQ(store().counts().reads, 2);
}

}  // namespace
}  // namespace velka::session
