// The credential record's secret conversion (UTF-8 to the UTF-16LE blob Windows stores, and back, for
// whatever a credential store hands back) and its limits.
#include "platform/credential_record.hpp"
#include "fuzz_check.hpp"

using velka::fuzz::require;
namespace platform = velka::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    if (const auto decoded = platform::decode_credential_blob(text)) {
        const auto encoded = platform::encode_credential_blob(*decoded);
        require(encoded && *encoded == text, "a readable blob is what its text encodes to");
    }
    if (const auto encoded = platform::encode_credential_blob(text)) {
        const auto decoded = platform::decode_credential_blob(*encoded);
        require(decoded && *decoded == text, "an encoded secret decodes to itself");
        const platform::CredentialName name{"velka-launcher", "player"};
        if (const auto record = platform::make_generic_credential(name, text)) {
            require(record->blob == *encoded, "the record carries the encoded secret");
            require(record->blob.size() <= platform::kMaxCredentialSecretUtf16Bytes,
                    "the secret fits the limit");
        }
    }
    return 0;
}
