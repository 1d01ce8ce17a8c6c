#pragma once
// The session token cache in front of the OS credential store: the only way the launcher writes or
// removes the token, and the usual way to read it. One mutex guards the cache and is held across every
// credential-store call, so token operations never interleave (a save never lands between a clear's
// read and its delete).
//
// Every operation blocks: run it on the runtime's blocking pool (session/token_tasks.hpp).

#include "core/result.hpp"
#include "platform/credential_store.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace velka::session {

class TokenStore {
  public:
    // `api_base_text` names the entry (see credential_entry); the launcher passes the compiled-in base.
    // Both must outlive the store.
    TokenStore(platform::CredentialStore& store, std::string api_base_text);
    TokenStore(const TokenStore&) = delete;
    TokenStore& operator=(const TokenStore&) = delete;

    // The token, or nothing: none stored, or the store could not be read (then the next call reads
    // it again).
    std::optional<std::string> load();
    // Whether a token is stored; a failure other than a missing entry is the error.
    Result<bool, std::string> has_token();
    Result<Ok, std::string> save(const std::string& token);
    // Removes the credential; one that is not there counts as removed.
    Result<Ok, std::string> clear();
    // Removes the credential only while the cache holds exactly `token`; true when this call removed
    // it. Never reads the store.
    Result<bool, std::string> clear_if_same(std::string_view token);

  private:
    platform::CredentialStore& store_;
    const std::string api_base_text_;

    std::mutex mutex_;
    std::optional<std::string> token_;
    bool loaded_ = false;
};

}  // namespace velka::session
