#include "platform/linux/secret_store.hpp"
#include "session/credential_entry.hpp"
#include "session/token_store.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace velka::platform {
namespace {

using namespace std::chrono_literals;

const CredentialName kFirst{"KELU Velka Launcher", "session:v2:first"};
const CredentialName kSecond{"KELU Velka Launcher", "session:v2:second"};

std::optional<CredentialErrorKind> kind_of(const Result<std::string, CredentialError>& result) {
    if (result) return std::nullopt;
    return result.error().kind;
}
std::optional<CredentialErrorKind> kind_of(const Result<Ok, CredentialError>& result) {
    if (result) return std::nullopt;
    return result.error().kind;
}

TEST(UnlockedKeyring, WriteReadReplaceRemove) {
    SecretServiceStore store;
    EXPECT_EQ(kind_of(store.read(kFirst)), CredentialErrorKind::missing);
    EXPECT_EQ(kind_of(store.remove(kFirst)), CredentialErrorKind::missing);

    ASSERT_TRUE(store.write(kFirst, "token-1"));
    EXPECT_EQ(store.read(kFirst).value(), "token-1");
    ASSERT_TRUE(store.write(kFirst, "token-2"));
    EXPECT_EQ(store.read(kFirst).value(), "token-2");

    // Another account is another item.
    EXPECT_EQ(kind_of(store.read(kSecond)), CredentialErrorKind::missing);
    ASSERT_TRUE(store.write(kSecond, "\xD1\x82\xD0\xBE\xD0\xBA\xD0\xB5\xD0\xBD"));
    EXPECT_EQ(store.read(kSecond).value(), "\xD1\x82\xD0\xBE\xD0\xBA\xD0\xB5\xD0\xBD");

    ASSERT_TRUE(store.remove(kFirst));
    EXPECT_EQ(kind_of(store.read(kFirst)), CredentialErrorKind::missing);
    EXPECT_EQ(store.read(kSecond).value(), "\xD1\x82\xD0\xBE\xD0\xBA\xD0\xB5\xD0\xBD");
    ASSERT_TRUE(store.remove(kSecond));
}

TEST(UnlockedKeyring, TokenStoreKeepsTheTokenAcrossInstancesWithinTheRecordLimits) {
    SecretServiceStore store;
    const std::string api_base = "https://kelu-velka.gg";
    {
        session::TokenStore tokens(store, api_base);
        ASSERT_TRUE(tokens.save(std::string(1280, 'k')));
        EXPECT_FALSE(tokens.save(std::string(1281, 'k')));
    }
    session::TokenStore restarted(store, api_base);
    EXPECT_EQ(restarted.load(), std::string(1280, 'k'));
    EXPECT_TRUE(restarted.clear());
    session::TokenStore after_sign_out(store, api_base);
    EXPECT_EQ(after_sign_out.has_token().value(), false);
}

// Every call answers "inaccessible" promptly: a locked collection is never unlocked behind the user's
// back, and no prompt is shown that nobody could answer.
void expect_inaccessible_everywhere(SecretServiceStore& store) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(kind_of(store.read(kFirst)), CredentialErrorKind::inaccessible);
    EXPECT_EQ(kind_of(store.write(kFirst, "token")), CredentialErrorKind::inaccessible);
    EXPECT_EQ(kind_of(store.remove(kFirst)), CredentialErrorKind::inaccessible);
    // Well inside the calls' own bound: nothing waited on a prompt or a time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

TEST(LockedKeyring, IsInaccessibleWithoutAPrompt) {
    SecretServiceStore store({.call_timeout = 5s});
    expect_inaccessible_everywhere(store);
    session::TokenStore tokens(store, "https://kelu-velka.gg");
    EXPECT_EQ(tokens.load(), std::nullopt);
    EXPECT_FALSE(tokens.has_token());
}

// The one unlock prompt runs on its own: no call waits for somebody to answer it.
TEST(LockedKeyring, TheUnlockPromptHoldsNoCall) {
    SecretServiceStore store({.call_timeout = 5s, .prompt_timeout = 60s});
    store.offer_unlock();
    store.offer_unlock();
    expect_inaccessible_everywhere(store);
    store.close();
}

TEST(NoSecretService, IsInaccessible) {
    SecretServiceStore store({.call_timeout = 5s});
    expect_inaccessible_everywhere(store);
}

// A Secret Service that owns its name on the bus and never answers: no call waits longer than its own
// limit, a call made while an earlier one is still stuck answers at once, and close() ends a wait at once.
TEST(SilentSecretService, EveryCallIsBoundedAndInaccessible) {
    SecretServiceStore store({.call_timeout = 500ms});
    session::TokenStore tokens(store, "https://kelu-velka.gg");
    // Each call gives up after its own limit (well under the bound checked here), whatever the service does.
    const auto bounded = [](const char* what, auto call) {
        const auto started = std::chrono::steady_clock::now();
        call();
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << what;
    };
    bounded("read", [&] { EXPECT_EQ(kind_of(store.read(kFirst)), CredentialErrorKind::inaccessible); });
    bounded("write",
            [&] { EXPECT_EQ(kind_of(store.write(kFirst, "token")), CredentialErrorKind::inaccessible); });
    bounded("remove", [&] { EXPECT_EQ(kind_of(store.remove(kFirst)), CredentialErrorKind::inaccessible); });
    bounded("load", [&] { EXPECT_EQ(tokens.load(), std::nullopt); });
    bounded("has_token", [&] { EXPECT_FALSE(tokens.has_token()); });
    bounded("save", [&] { EXPECT_FALSE(tokens.save("token")); });
    bounded("clear", [&] { EXPECT_FALSE(tokens.clear()); });
}

TEST(SilentSecretService, CloseEndsAWaitAtOnce) {
    SecretServiceStore store({.call_timeout = std::chrono::hours(1)});
    auto reading = std::async(std::launch::async, [&store] { return store.read(kFirst); });
    std::this_thread::sleep_for(200ms);
    store.close();
    // Without the close this would wait for the hour (the test's own time-out ends it first).
    const auto answer = reading.get();
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, CredentialErrorKind::inaccessible);
    EXPECT_EQ(kind_of(store.read(kFirst)), CredentialErrorKind::inaccessible);
}

}  // namespace
}  // namespace velka::platform
