// The minisign public key as the build carries it (base64 of the key file). A key it accepts, written
// back as a key file of its own (either algorithm letter, LF or CRLF line ends), reads back the same.
#include "formats/minisign_key.hpp"
#include "fuzz_check.hpp"

#include <algorithm>
#include <string>

using velka::fuzz::require;
namespace update = velka::update;

namespace {

// Standard base64 with padding, written out here so that the round trip does not lean on the reader's
// own decoder.
std::string base64(std::string_view bytes) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<std::uint8_t>(bytes[i + k]) : 0U);
        for (std::size_t k = 0; k < 4; ++k)
            text.push_back(k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=');
    }
    return text;
}

std::string key_file(const update::MinisignPublicKey& key, char algorithm, std::string_view line_end) {
    std::string line{'E', algorithm};
    line.append(key.key_id.begin(), key.key_id.end());
    line.append(key.ed25519_key.begin(), key.ed25519_key.end());
    return base64("untrusted comment: written again" + std::string(line_end) + base64(line) +
                  std::string(line_end));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto key = update::parse_minisign_public_key(velka::fuzz::as_text(data, size));
    if (!key) return 0;
    for (const char algorithm : {'d', 'D'}) {
        for (const std::string_view line_end : {"\n", "\r\n"}) {
            const auto again = update::parse_minisign_public_key(key_file(*key, algorithm, line_end));
            require(again && again->key_id == key->key_id && again->ed25519_key == key->ed25519_key,
                    "a key written back reads the same");
        }
    }
    return 0;
}
