#pragma once
// The credential store on Linux: the desktop's Secret Service (GNOME Keyring, KWallet...) through
// libsecret. Each credential is one item of the default collection, found by the attributes "service"
// and "account"; its secret is the text itself (content type text/plain).
//
// Every call is bounded in time: a watchdog cancels it when `call_timeout` passes. Nothing ever makes the
// Secret Service show a prompt unless `may_prompt` is set: a locked default collection then counts as an
// inaccessible store, because an unanswerable prompt (no one at the screen, an invisible display) would
// hold the call until its time-out. No Secret Service on the session bus, or no session bus, is
// "inaccessible" too.

#include "platform/credential_store.hpp"

#include <chrono>

namespace velka::platform {

class SecretServiceStore final : public CredentialStore {
  public:
    struct Options {
        std::chrono::milliseconds call_timeout{5'000};
        // Interactive use only: unlock a locked default collection with the desktop's prompt, waiting
        // for the user up to `prompt_timeout`.
        bool may_prompt = false;
        std::chrono::milliseconds prompt_timeout{60'000};
    };

    SecretServiceStore();
    explicit SecretServiceStore(Options options);

    Result<std::string, CredentialError> read(const CredentialName& name) override;
    Result<Ok, CredentialError> write(const CredentialName& name, std::string_view secret) override;
    Result<Ok, CredentialError> remove(const CredentialName& name) override;

  private:
    Options options_;
};

}  // namespace velka::platform
