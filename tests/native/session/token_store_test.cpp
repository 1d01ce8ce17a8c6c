/*
 * Checks TokenStore against an in-memory credential store that counts reads, writes and removes,
 * can be made to fail one kind of call, and can put or peek entries directly. The tests pin down
 * the cache rules: a found or absent token is cached after the first read, a failed read is not,
 * and a failed save or clear leaves both cache and store as they were. Every entry is named by
 * credential_account of the API base. One test runs operations from eight threads to show the
 * store's calls never overlap.
 */
#include "session/token_store.hpp"
#include "session/credential_entry.hpp"

#include "platform/fake/memory_credential_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace velka::session {
namespace {

using platform::CredentialErrorKind;
using platform::MemoryCredentialStore;
using Call = MemoryCredentialStore::Call;
using Counts = MemoryCredentialStore::Counts;

constexpr const char* kApiBase = "https://kelu-velka.gg";

class TokenStoreTest : public ::testing::Test {
  protected:
    // The entry TokenStore uses for kApiBase, so tests can put or peek it in the fake store
    // without going through the cache.
    platform::CredentialName name() const {
        return {std::string(kCredentialService), credential_account(kApiBase).value()};
    }

    MemoryCredentialStore store;
    TokenStore tokens{store, kApiBase};
};

TEST(CredentialAccount, IsTheHashOfTheApiOriginSerialisation) {
    // SHA-256 of the 21 characters "https://kelu-velka.gg", as coreutils' sha256sum gives it.
    auto account = credential_account(kApiBase);
    ASSERT_TRUE(account);
    EXPECT_EQ(*account, "session:v2:f04faf52d41ac84c60513c215f09cc65e3191b59bb6bdeb46447db11575145e1");
    // The 11 characters of "session:v2:" plus the 64 hex digits of a SHA-256 digest make 75.
    EXPECT_EQ(account->size(), 75u);
    // Spellings of the same origin name the same entry; another origin names another.
    for (const char* same :
         {"https://kelu-velka.gg/", "HTTPS://KELU-velka.gg:443", "https://kelu-velka.gg/x/"}) {
        EXPECT_EQ(credential_account(same).value(), *account) << same;
    }
    EXPECT_NE(credential_account("https://kelu-velka.gg:8443").value(), *account);
    EXPECT_NE(credential_account("http://127.0.0.1:47611").value(), *account);
    EXPECT_FALSE(credential_account("not a url"));
}

TEST_F(TokenStoreTest, FirstLoadWithoutCredentialIsCachedAsNoToken) {
    EXPECT_EQ(tokens.load(), std::nullopt);
    EXPECT_EQ(tokens.load(), std::nullopt);
    EXPECT_EQ(tokens.has_token().value(), false);
    // Only the first load reads; its empty result is cached, so the second load and has_token are
    // served without touching the store.
    EXPECT_EQ(store.counts(), (Counts{.reads = 1}));
}

TEST_F(TokenStoreTest, AFailedReadIsNotCachedAndIsTriedAgain) {
    for (auto kind :
         {CredentialErrorKind::inaccessible, CredentialErrorKind::failure, CredentialErrorKind::malformed}) {
        MemoryCredentialStore failing;
        TokenStore fresh(failing, kApiBase);
        failing.put(name(), "t1");
        failing.fail_calls(Call::read, kind);
        EXPECT_EQ(fresh.load(), std::nullopt);
        EXPECT_EQ(fresh.load(), std::nullopt);
        EXPECT_FALSE(fresh.has_token());
        EXPECT_FALSE(fresh.has_token());
        // Two loads and two has_token calls each read again because no failure is cached: four
        // reads.
        EXPECT_EQ(failing.counts().reads, 4);
        failing.fail_calls(Call::read, std::nullopt);
        EXPECT_EQ(fresh.load(), "t1");
        EXPECT_EQ(fresh.has_token().value(), true);
        EXPECT_EQ(failing.counts().reads, 5);
    }
}

TEST_F(TokenStoreTest, SavedTokenIsServedFromTheCache) {
    ASSERT_TRUE(tokens.save("t1"));
    EXPECT_EQ(tokens.load(), "t1");
    EXPECT_EQ(tokens.has_token().value(), true);
    EXPECT_EQ(store.peek(name()), "t1");
    // save fills the cache as well as the store, so neither load nor has_token reads.
    EXPECT_EQ(store.counts(), (Counts{.writes = 1}));
}

TEST_F(TokenStoreTest, AFailedSaveKeepsTheEarlierToken) {
    ASSERT_TRUE(tokens.save("t1"));
    store.fail_calls(Call::write, CredentialErrorKind::failure);
    EXPECT_FALSE(tokens.save("t2"));
    EXPECT_EQ(tokens.load(), "t1");
    EXPECT_EQ(store.peek(name()), "t1");
}

TEST_F(TokenStoreTest, TokenLengthLimitIsAppliedBeforeTheStore) {
    // 1280 characters is the longest token accepted. One more is refused before any write, so the
    // write count stays at one and the cache keeps the accepted token.
    ASSERT_TRUE(tokens.save(std::string(1280, 'a')));
    auto refused = tokens.save(std::string(1281, 'b'));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("too long"), std::string::npos) << refused.error();
    EXPECT_EQ(store.counts().writes, 1);
    EXPECT_EQ(tokens.load(), std::string(1280, 'a'));
}

TEST_F(TokenStoreTest, ClearWithoutCredentialSucceedsAndMarksTheCacheEmpty) {
    ASSERT_TRUE(tokens.clear());
    EXPECT_EQ(tokens.load(), std::nullopt);
    // The store's remove is called even with nothing stored. The cache is then known to be empty,
    // so the load makes no read.
    EXPECT_EQ(store.counts(), (Counts{.removes = 1}));
}

TEST_F(TokenStoreTest, AFailedClearKeepsTheToken) {
    ASSERT_TRUE(tokens.save("t1"));
    store.fail_calls(Call::remove, CredentialErrorKind::inaccessible);
    EXPECT_FALSE(tokens.clear());
    EXPECT_EQ(tokens.load(), "t1");
    EXPECT_EQ(store.peek(name()), "t1");
}

TEST_F(TokenStoreTest, ClearIfSameRemovesOnlyTheCachedToken) {
    // Not loaded yet: false without reading, even though the store holds exactly that token.
    store.put(name(), "t1");
    // clear_if_same compares against the cache only, so before any load it answers false and makes
    // no store call.
    EXPECT_EQ(tokens.clear_if_same("t1").value(), false);
    EXPECT_EQ(store.counts(), Counts{});

    ASSERT_EQ(tokens.load(), "t1");
    EXPECT_EQ(tokens.clear_if_same("t2").value(), false);
    EXPECT_EQ(tokens.clear_if_same("t1x").value(), false);
    EXPECT_EQ(tokens.clear_if_same("t").value(), false);
    EXPECT_EQ(store.peek(name()), "t1");

    EXPECT_EQ(tokens.clear_if_same("t1").value(), true);
    EXPECT_EQ(store.peek(name()), std::nullopt);
    EXPECT_EQ(tokens.load(), std::nullopt);
    // The single read is the load above. After the removal the cache is known to be empty, so the
    // last load reads nothing.
    EXPECT_EQ(store.counts(), (Counts{.reads = 1, .removes = 1}));
}

TEST_F(TokenStoreTest, ClearIfSameFailureKeepsTheToken) {
    ASSERT_TRUE(tokens.save("t1"));
    store.fail_calls(Call::remove, CredentialErrorKind::failure);
    EXPECT_FALSE(tokens.clear_if_same("t1"));
    EXPECT_EQ(tokens.load(), "t1");
}

TEST_F(TokenStoreTest, ClearIfSameCountsAnAlreadyMissingCredentialAsRemoved) {
    ASSERT_TRUE(tokens.save("t1"));
    // A remove that reports the entry missing is taken as success: the answer is true and the
    // cache is emptied.
    store.fail_calls(Call::remove, CredentialErrorKind::missing);
    EXPECT_EQ(tokens.clear_if_same("t1").value(), true);
    EXPECT_EQ(tokens.load(), std::nullopt);
}

// Without a parsable origin there is no account, so every operation fails before reaching the
// store, as the zero counts show.
TEST(TokenStoreEntry, AnUnparsableApiBaseFailsEveryOperation) {
    MemoryCredentialStore store;
    TokenStore tokens(store, "::not a url::");
    EXPECT_EQ(tokens.load(), std::nullopt);
    EXPECT_FALSE(tokens.has_token());
    EXPECT_FALSE(tokens.save("t1"));
    EXPECT_FALSE(tokens.clear());
    EXPECT_EQ(store.counts(), Counts{});
}

// The store's calls never overlap, whichever operations run at once.
TEST_F(TokenStoreTest, OneStoreCallAtATime) {
    // inside counts store calls in progress; most keeps the highest count seen.
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    store.set_probe([&](Call) {
        const int now = ++inside;
        int seen = most.load();
        // Raises most to now unless another thread already set it higher; a failed
        // compare_exchange_weak reloads seen, and spurious failures just retry.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        --inside;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // Rotating on (t + i) % 4 makes each thread run all four operations and puts
                // different ones side by side; 8 threads times 25 steps give 200 operations.
                switch ((t + i) % 4) {
                    case 0:
                        (void)tokens.save("t" + std::to_string(i));
                        break;
                    case 1:
                        (void)tokens.clear();
                        break;
                    case 2:
                        (void)tokens.clear_if_same("t" + std::to_string(i));
                        break;
                    default:
                        (void)tokens.has_token();
                        break;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(most.load(), 1);
    EXPECT_GT(store.counts().writes + store.counts().removes, 0);
}

}  // namespace
}  // namespace velka::session
