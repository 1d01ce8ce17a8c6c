#pragma once
// The one credential entry that holds the session token: service "KELU Velka Launcher" and an account
// derived from the API origin, so a launcher built against another API origin uses another entry.
// An entry is built afresh for each operation and checks the record's limits before the store is called.

#include "core/result.hpp"
#include "platform/credential_store.hpp"

#include <string>
#include <string_view>

namespace velka::session {

inline constexpr std::string_view kCredentialService = "KELU Velka Launcher";

class CredentialEntry {
  public:
    CredentialEntry(platform::CredentialStore& store, platform::CredentialName name)
        : store_(&store), name_(std::move(name)) {}

    const platform::CredentialName& name() const { return name_; }

    Result<std::string, platform::CredentialError> read() const;
    // Refuses a secret over the record's limits (too long, not UTF-8) without calling the store.
    Result<Ok, platform::CredentialError> write(std::string_view token) const;
    Result<Ok, platform::CredentialError> remove() const;

  private:
    platform::CredentialStore* store_;
    platform::CredentialName name_;
};

// "session:v2:" and the lower-case hex SHA-256 of the origin of `api_base_text` (75 characters), or the
// URL parser's message when the base does not parse.
Result<std::string, std::string> credential_account(std::string_view api_base_text);

// The entry for the given API base; a failure carries the URL parser's message.
Result<CredentialEntry, std::string> credential_entry(platform::CredentialStore& store,
                                                      std::string_view api_base_text);

// remove(), where a credential that is not there counts as removed; other failures become their text.
Result<Ok, std::string> delete_credential(const CredentialEntry& entry);

// The one-line description of a failure kind, for the callers that pass failures on as text.
std::string describe(const platform::CredentialError& error);

}  // namespace velka::session
