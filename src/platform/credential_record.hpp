#pragma once
// The launcher's credential as a Windows generic credential record, and the limits of that record.
// Portable on purpose: the limits are checked here, before any back-end is called, so that the Secret
// Service back-end refuses exactly what Windows would refuse; the Windows back-end takes the record's
// fields from here as they are.

#include "core/result.hpp"
#include "platform/credential_store.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velka::platform {

inline constexpr std::uint32_t kCredentialTypeGeneric = 1;        // CRED_TYPE_GENERIC
inline constexpr std::uint32_t kCredentialPersistEnterprise = 3;  // CRED_PERSIST_ENTERPRISE

inline constexpr std::size_t kMaxCredentialUserNameBytes = 513;
inline constexpr std::size_t kMaxCredentialTargetNameBytes = 32'767;
inline constexpr std::size_t kMaxCredentialTargetAliasBytes = 256;
inline constexpr std::size_t kMaxCredentialCommentBytes = 256;
// The secret travels as UTF-16: 2,560 bytes are 1,280 UTF-16 code units.
inline constexpr std::size_t kMaxCredentialSecretUtf16Bytes = 2'560;

// Read by nothing; it tells a person looking at the store what wrote the entry.
inline constexpr std::string_view kCredentialComment = "KELU Velka Launcher credential layer 1";

// The fields of one generic credential as written. Texts are UTF-8 here; the Windows back-end passes
// them on as NUL-terminated UTF-16.
struct GenericCredentialRecord {
    std::string target_name;   // the account, ".", the service
    std::string user_name;     // the account
    std::string target_alias;  // always empty
    std::string comment;
    std::string blob;  // the secret as UTF-16LE code units, no terminator
};

// "<account>.<service>": how reads, writes and deletes address the credential.
std::string credential_target_name(const CredentialName& name);

// Every limit of the record: too_long for a field or secret over its limit, invalid for an empty target
// name or text that is not UTF-8.
Result<Ok, CredentialError> check_credential_limits(const CredentialName& name, std::string_view secret);

// The record for `secret`, after check_credential_limits.
Result<GenericCredentialRecord, CredentialError> make_generic_credential(const CredentialName& name,
                                                                         std::string_view secret);

// UTF-8 to UTF-16LE bytes; invalid for text that is not UTF-8.
Result<std::string, CredentialError> encode_credential_blob(std::string_view secret);
// UTF-16LE bytes back to UTF-8; malformed for an odd length or an unpaired surrogate.
Result<std::string, CredentialError> decode_credential_blob(std::string_view blob);

}  // namespace velka::platform
