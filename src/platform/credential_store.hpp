#pragma once
// The operating system's credential store, reduced to what the launcher keeps in it: one secret text per
// (service, account). Every call blocks (a D-Bus round trip, a Windows API call), so callers run it on the
// runtime's blocking pool, never on an async worker.
//
// Back-ends report failures by kind and never check sizes themselves: the limits of the credential
// record (credential_record.hpp) are applied before any back-end is called, so every back-end refuses
// exactly the same secrets.

#include "core/result.hpp"

#include <string>
#include <string_view>

namespace velka::platform {

// Which secret: the product that owns it and the account it belongs to.
struct CredentialName {
    std::string service;
    std::string account;
};

enum class CredentialErrorKind {
    missing,       // no such credential
    inaccessible,  // no credential store to talk to (no Secret Service, locked, no logon session)
    failure,       // any other failure of the store, or of building the entry
    too_long,      // a field or the secret exceeds the record's limits
    invalid,       // a field is not acceptable at all (an empty target name, text that is not UTF-8)
    malformed,     // the stored secret cannot be decoded
};

struct CredentialError {
    CredentialErrorKind kind;
    // One line for diagnostics and tests; it never reaches the user and never holds the secret.
    std::string description;
};

class CredentialStore {
  public:
    virtual ~CredentialStore() = default;
    virtual Result<std::string, CredentialError> read(const CredentialName& name) = 0;
    // Creates the credential or replaces its secret.
    virtual Result<Ok, CredentialError> write(const CredentialName& name, std::string_view secret) = 0;
    virtual Result<Ok, CredentialError> remove(const CredentialName& name) = 0;
};

}  // namespace velka::platform
