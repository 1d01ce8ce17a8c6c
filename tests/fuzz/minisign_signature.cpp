// The minisign signature a manifest carries (base64 of the signature file).
#include "formats/minisign_signature.hpp"
#include "fuzz_check.hpp"

#include "core/utf8.hpp"

using velka::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto signature = velka::update::parse_minisign_signature(velka::fuzz::as_text(data, size));
    if (signature) {
        require(velka::utf8::is_valid(signature->trusted_comment), "the trusted comment is UTF-8");
        require(signature->trusted_comment.find('\n') == std::string::npos,
                "the trusted comment is one line");
    }
    return 0;
}
