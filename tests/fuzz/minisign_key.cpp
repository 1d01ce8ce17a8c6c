// The minisign public key as the build carries it (base64 of the key file).
#include "formats/minisign_key.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)velka::update::parse_minisign_public_key(velka::fuzz::as_text(data, size));
    return 0;
}
