#pragma once
// The credential store on Windows: one generic credential of Credential Manager per (service, account),
// written as the record of credential_record.hpp and addressed by its target name.

#include "platform/credential_store.hpp"

namespace velka::platform::windows {

class CredentialManagerStore final : public CredentialStore {
  public:
    // Missing: ERROR_NOT_FOUND; inaccessible: ERROR_NO_SUCH_LOGON_SESSION; other codes: failure.
    Result<std::string, CredentialError> read(const CredentialName& name) override;
    // Checks the record's limits itself too: Windows (and wine even more so) accepts some records that
    // break them.
    Result<Ok, CredentialError> write(const CredentialName& name, std::string_view secret) override;
    Result<Ok, CredentialError> remove(const CredentialName& name) override;
};

}  // namespace velka::platform::windows
