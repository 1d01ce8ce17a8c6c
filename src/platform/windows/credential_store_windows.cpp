/*
 * Keeps secrets in Windows Credential Manager as generic credentials. The (service, account) name
 * becomes a target name, converted to UTF-16, and a failed Cred call is sorted into a
 * CredentialErrorKind by from_windows. write builds the record with make_generic_credential and
 * hands its fields to CredWriteW. read copies the stored blob out and gives it to
 * decode_credential_blob. remove deletes by target name.
 */
#include "platform/windows/credential_store_windows.hpp"

#include "platform/credential_record.hpp"
#include "platform/windows/wide_text.hpp"
#include "platform/windows/windows_error.hpp"

// windows.h first: the other headers rely on its macros.
#include <windows.h>

#include <wincred.h>

namespace velka::platform::windows {

namespace {

CredentialError from_windows(std::string_view call, DWORD code) {
    CredentialErrorKind kind = CredentialErrorKind::failure;
    if (code == ERROR_NOT_FOUND) kind = CredentialErrorKind::missing;
    if (code == ERROR_NO_SUCH_LOGON_SESSION) kind = CredentialErrorKind::inaccessible;
    return {kind, describe_windows_error(call, code)};
}

CredentialError not_text(std::string_view what) {
    return {CredentialErrorKind::invalid, std::string(what) + " is not text Windows can take"};
}

}  // namespace

Result<std::string, CredentialError> CredentialManagerStore::read(const CredentialName& name) {
    const auto target = to_wide(credential_target_name(name));
    if (!target) return fail(not_text("the target name"));
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(target->c_str(), CRED_TYPE_GENERIC, 0, &credential))
        return fail(from_windows("CredReadW", GetLastError()));
    // Copied before the CredFree below, because the blob lives in memory that CredReadW allocated
    // and CredFree releases.
    const std::string blob(reinterpret_cast<const char*>(credential->CredentialBlob),
                           credential->CredentialBlobSize);
    CredFree(credential);
    return decode_credential_blob(blob);
}

Result<Ok, CredentialError> CredentialManagerStore::write(const CredentialName& name,
                                                          std::string_view secret) {
    auto record = make_generic_credential(name, secret);
    // An error from building the record is passed on unchanged, and nothing is written.
    if (!record) return fail(std::move(record).error());
    const auto target = to_wide(record->target_name);
    const auto user = to_wide(record->user_name);
    const auto alias = to_wide(record->target_alias);
    const auto comment = to_wide(record->comment);
    // All four fields are converted first; if any of them does not convert, the write stops with
    // an invalid error.
    if (!target || !user || !alias || !comment) return fail(not_text("a field of the credential"));

    CREDENTIALW credential{};
    credential.Flags = 0;
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<LPWSTR>(target->c_str());
    credential.Comment = const_cast<LPWSTR>(comment->c_str());
    credential.CredentialBlobSize = static_cast<DWORD>(record->blob.size());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(record->blob.data());
    // Enterprise persistence keeps the credential across the user's logon sessions.
    credential.Persist = CRED_PERSIST_ENTERPRISE;
    credential.AttributeCount = 0;
    credential.Attributes = nullptr;
    credential.TargetAlias = const_cast<LPWSTR>(alias->c_str());
    credential.UserName = const_cast<LPWSTR>(user->c_str());
    // CredWriteW replaces an existing credential that has the same target name and type.
    if (!CredWriteW(&credential, 0)) return fail(from_windows("CredWriteW", GetLastError()));
    return Ok{};
}

Result<Ok, CredentialError> CredentialManagerStore::remove(const CredentialName& name) {
    const auto target = to_wide(credential_target_name(name));
    if (!target) return fail(not_text("the target name"));
    // Deleting a credential that does not exist gives ERROR_NOT_FOUND, which from_windows reports
    // as missing.
    if (!CredDeleteW(target->c_str(), CRED_TYPE_GENERIC, 0))
        return fail(from_windows("CredDeleteW", GetLastError()));
    return Ok{};
}

}  // namespace velka::platform::windows
