#pragma once
// The credential store on Linux: the desktop's Secret Service (GNOME Keyring, KWallet...) through
// libsecret. Each credential is one item of the default collection, found by the attributes "service"
// and "account"; its secret is the text itself (content type text/plain).
//
// No call ever shows a prompt: a locked default collection is an inaccessible store, like no Secret
// Service on the session bus or no session bus at all. A person at the screen gets one chance to unlock
// it, offered once at start-up (offer_unlock), away from every call.
//
// Every call is bounded in time without relying on libsecret: it runs on a thread of its own and the
// caller stops waiting after `call_timeout` (the call is then "inaccessible"; its cancellable is fired
// and the thread ends whenever libsecret returns). While such a call is still stuck, and for
// `pause_after_timeout` after it, later calls are inaccessible at once: commands queued on the token
// store's lock then do not wait a whole time-out each. close() ends every wait at once, so that nothing
// holds up the end of the process.

#include "platform/credential_store.hpp"
#include "platform/detached_calls.hpp"

#include <atomic>
#include <chrono>
#include <memory>

namespace velka::platform {

class SecretServiceStore final : public CredentialStore {
  public:
    struct Options {
        std::chrono::milliseconds call_timeout{5'000};
        std::chrono::milliseconds pause_after_timeout{10'000};
        // How long the start-up prompt may wait for the user before it is withdrawn.
        std::chrono::milliseconds prompt_timeout{60'000};
    };

    SecretServiceStore();
    explicit SecretServiceStore(Options options);
    ~SecretServiceStore() override;

    Result<std::string, CredentialError> read(const CredentialName& name) override;
    Result<Ok, CredentialError> write(const CredentialName& name, std::string_view secret) override;
    Result<Ok, CredentialError> remove(const CredentialName& name) override;

    // When the default collection is locked, asks the desktop once to unlock it (its own prompt), in the
    // background: returns at once, and no call waits for the answer; calls made after the user unlocked
    // it find it open. Only the first call of a store does anything.
    void offer_unlock();

    // Ends every wait at once (those calls answer "inaccessible"), refuses every later call the same way
    // and withdraws a pending prompt. For the end of the process.
    void close();

  private:
    struct Prompt;

    Options options_;
    DetachedCalls calls_;
    std::atomic<bool> unlock_offered_{false};
    std::shared_ptr<Prompt> prompt_;
};

}  // namespace velka::platform
