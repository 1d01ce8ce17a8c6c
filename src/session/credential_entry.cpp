/*
 * Wraps one named record in a credential store: read, write and remove forward to the store under
 * the entry's name, and write first checks the record limits. credential_account derives the
 * account by hashing the origin of the API base. credential_entry builds an entry from that
 * account, delete_credential treats a missing record as already removed, and describe renders any
 * failure as text.
 */
#include "session/credential_entry.hpp"

#include "formats/url.hpp"
#include "platform/credential_record.hpp"
#include "session/crypto.hpp"

namespace velka::session {

Result<std::string, platform::CredentialError> CredentialEntry::read() const {
    return store_->read(name_);
}

Result<Ok, platform::CredentialError> CredentialEntry::write(std::string_view token) const {
    if (auto checked = platform::check_credential_limits(name_, token); !checked) return checked;
    return store_->write(name_, token);
}

Result<Ok, platform::CredentialError> CredentialEntry::remove() const {
    return store_->remove(name_);
}

Result<std::string, std::string> credential_account(std::string_view api_base_text) {
    auto url = net::parse_url(api_base_text);
    if (!url) return fail(std::move(url).error());
    // Only the origin is hashed, so two bases that differ only in path share one account: 11
    // prefix characters plus 64 hex digits make 75.
    return "session:v2:" + to_lower_hex(sha256(url->origin()));
}

Result<CredentialEntry, std::string> credential_entry(platform::CredentialStore& store,
                                                      std::string_view api_base_text) {
    auto account = credential_account(api_base_text);
    if (!account) return fail(std::move(account).error());
    return CredentialEntry(store, {std::string(kCredentialService), std::move(account).value()});
}

Result<Ok, std::string> delete_credential(const CredentialEntry& entry) {
    auto removed = entry.remove();
    // Makes removal idempotent, so deleting twice succeeds both times.
    if (removed || removed.error().kind == platform::CredentialErrorKind::missing) return Ok{};
    return fail(describe(removed.error()));
}

std::string describe(const platform::CredentialError& error) {
    const char* kind = "failure";
    switch (error.kind) {
        case platform::CredentialErrorKind::missing:
            kind = "no credential";
            break;
        case platform::CredentialErrorKind::inaccessible:
            kind = "credential store inaccessible";
            break;
        case platform::CredentialErrorKind::failure:
            kind = "credential store failure";
            break;
        case platform::CredentialErrorKind::too_long:
            kind = "credential too long";
            break;
        case platform::CredentialErrorKind::invalid:
            kind = "credential invalid";
            break;
        case platform::CredentialErrorKind::malformed:
            kind = "stored credential malformed";
            break;
    }
    // An empty description yields just the kind, e.g. "no credential"; otherwise the text is
    // "kind: description".
    return error.description.empty() ? std::string(kind) : std::string(kind) + ": " + error.description;
}

}  // namespace velka::session
