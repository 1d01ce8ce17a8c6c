/*
 * Caches the session token in front of a credential entry named after the API base text. Every
 * method takes the one mutex and resolves the entry through credential_entry. On success a method
 * records both token_ and loaded_, so later load and has_token calls answer from the cache without
 * touching the store. Only a read failure other than a missing entry leaves loaded_ false.
 */
#include "session/token_store.hpp"

#include "session/credential_entry.hpp"

namespace velka::session {

TokenStore::TokenStore(platform::CredentialStore& store, std::string api_base_text)
    : store_(store), api_base_text_(std::move(api_base_text)) {}

std::optional<std::string> TokenStore::load() {
    std::lock_guard lock(mutex_);
    // Once loaded_ is true, this method never reads the store again. If credential_entry fails or
    // the read fails for another reason, the current cache is returned and the next call tries
    // again.
    if (!loaded_) {
        auto entry = credential_entry(store_, api_base_text_);
        if (entry) {
            auto read = entry->read();
            if (read) {
                token_ = std::move(read).value();
                loaded_ = true;
            } else if (read.error().kind == platform::CredentialErrorKind::missing) {
                token_.reset();
                loaded_ = true;
            }
        }
    }
    return token_;
}

Result<bool, std::string> TokenStore::has_token() {
    std::lock_guard lock(mutex_);
    // This shares the cache with load, so after a load that found nothing it returns false without
    // a store call.
    if (loaded_) return token_.has_value();
    auto entry = credential_entry(store_, api_base_text_);
    if (!entry) return fail(std::move(entry).error());
    auto read = entry->read();
    if (read) {
        token_ = std::move(read).value();
        loaded_ = true;
        return true;
    }
    if (read.error().kind == platform::CredentialErrorKind::missing) {
        token_.reset();
        loaded_ = true;
        return false;
    }
    // Unlike load, an unreadable store reaches the caller as an error instead of as "no token".
    return fail(describe(read.error()));
}

Result<Ok, std::string> TokenStore::save(const std::string& token) {
    std::lock_guard lock(mutex_);
    auto entry = credential_entry(store_, api_base_text_);
    if (!entry) return fail(std::move(entry).error());
    if (auto written = entry->write(token); !written) return fail(describe(written.error()));
    // The cache changes only after the write succeeded, so a failed write keeps the previous token
    // and loaded_ state.
    token_ = token;
    loaded_ = true;
    return Ok{};
}

Result<Ok, std::string> TokenStore::clear() {
    std::lock_guard lock(mutex_);
    auto entry = credential_entry(store_, api_base_text_);
    if (!entry) return fail(std::move(entry).error());
    // When the delete fails, its result is returned unchanged and the cache still holds the old
    // token.
    if (auto deleted = delete_credential(*entry); !deleted) return deleted;
    token_.reset();
    loaded_ = true;
    return Ok{};
}

Result<bool, std::string> TokenStore::clear_if_same(std::string_view token) {
    std::lock_guard lock(mutex_);
    // This compares against the cache only. After save("abc"), clear_if_same("abc") deletes the
    // entry, while clear_if_same("xyz") returns false. Before any load, token_ is empty, so the
    // call returns false even when the store holds that token.
    if (!token_ || std::string_view(*token_) != token) return false;
    auto entry = credential_entry(store_, api_base_text_);
    if (!entry) return fail(std::move(entry).error());
    if (auto deleted = delete_credential(*entry); !deleted) return fail(std::move(deleted).error());
    token_.reset();
    loaded_ = true;
    return true;
}

}  // namespace velka::session
