/*
 * Keeps secrets in a map keyed by (service, account) under one mutex. Each interface call first
 * goes through enter, which counts it, runs the probe and applies any scripted failure, and only
 * then touches the map. put, peek and size bypass enter, so a test can arrange and inspect state
 * without changing the counts. No size or content limits are applied to names or secrets.
 */
#pragma once
// Test double: a credential store in memory that counts its calls and fails on request.

#include "platform/credential_store.hpp"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace velka::platform {

class MemoryCredentialStore final : public CredentialStore {
  public:
    enum class Call { read, write, remove };

    struct Counts {
        int reads = 0;
        int writes = 0;
        int removes = 0;
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    // Runs inside every call, before it answers (outside the store's own lock): lets a test watch
    // or hold a call in flight.
    using Probe = std::function<void(Call call)>;

    Result<std::string, CredentialError> read(const CredentialName& name) override {
        auto failure = enter(Call::read);
        // A call refused by a scripted failure has still been counted and probed, and leaves the
        // map untouched.
        if (failure) return fail(std::move(*failure));
        std::lock_guard lock(mutex_);
        const auto it = secrets_.find(key(name));
        if (it == secrets_.end())
            return fail(CredentialError{CredentialErrorKind::missing, "no such credential"});
        return it->second;
    }

    Result<Ok, CredentialError> write(const CredentialName& name, std::string_view secret) override {
        auto failure = enter(Call::write);
        if (failure) return fail(std::move(*failure));
        std::lock_guard lock(mutex_);
        // Replaces any earlier secret for the same pair; an empty secret is stored like any other.
        secrets_[key(name)] = std::string(secret);
        return Ok{};
    }

    Result<Ok, CredentialError> remove(const CredentialName& name) override {
        auto failure = enter(Call::remove);
        if (failure) return fail(std::move(*failure));
        std::lock_guard lock(mutex_);
        // Removing an absent credential reports missing rather than success.
        if (secrets_.erase(key(name)) == 0)
            return fail(CredentialError{CredentialErrorKind::missing, "no such credential"});
        return Ok{};
    }

    // Direct access to the stored secrets, counted as no call.
    void put(const CredentialName& name, std::string secret) {
        std::lock_guard lock(mutex_);
        secrets_[key(name)] = std::move(secret);
    }
    std::optional<std::string> peek(const CredentialName& name) const {
        std::lock_guard lock(mutex_);
        const auto it = secrets_.find(key(name));
        if (it == secrets_.end()) return std::nullopt;
        return it->second;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return secrets_.size();
    }

    // Every later call of that kind fails with `kind` (nullopt: works again).
    void fail_calls(Call call, std::optional<CredentialErrorKind> kind) {
        std::lock_guard lock(mutex_);
        failures_[call] = kind;
    }

    void set_probe(Probe probe) {
        std::lock_guard lock(mutex_);
        probe_ = std::move(probe);
    }

    Counts counts() const {
        std::lock_guard lock(mutex_);
        return counts_;
    }

  private:
    static std::pair<std::string, std::string> key(const CredentialName& name) {
        return {name.service, name.account};
    }

    // Copies the probe and the scripted kind under the lock, then releases the lock before calling
    // the probe, so a probe that blocks holds up only its own call while other threads can still
    // use put, peek and counts. A failure set to nullopt is found but leaves failure empty, so the
    // call goes ahead.
    std::optional<CredentialError> enter(Call call) {
        Probe probe;
        std::optional<CredentialErrorKind> failure;
        {
            std::lock_guard lock(mutex_);
            switch (call) {
                case Call::read:
                    ++counts_.reads;
                    break;
                case Call::write:
                    ++counts_.writes;
                    break;
                case Call::remove:
                    ++counts_.removes;
                    break;
            }
            probe = probe_;
            if (auto it = failures_.find(call); it != failures_.end()) failure = it->second;
        }
        if (probe) probe(call);
        if (failure) return CredentialError{*failure, "scripted failure"};
        return std::nullopt;
    }

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
    // An entry holding nullopt means that kind of call works again, the same as having no entry.
    std::map<Call, std::optional<CredentialErrorKind>> failures_;
    Counts counts_;
    Probe probe_;
};

}  // namespace velka::platform
