// The minisign public key as the build carries it (base64 of the key file). A key it accepts is the one
// its text says, read by a base64 decoder of our own that takes "=" only as padding at the end; written
// back as a key file of its own (either algorithm letter, LF or CRLF line ends), it reads back the same.
#include "formats/minisign_key.hpp"
#include "fuzz_check.hpp"

#include <algorithm>
#include <optional>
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

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard base64 read back: groups of four characters, the last of which may end in one or two "=".
std::optional<std::string> unbase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    std::string bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text.substr(0, text.size() - padding)) {
        const int value = sextet(c);
        if (value < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    return bytes;
}

// The second line of the key file that `base64_text` encodes, read as the key's 42 bytes.
std::optional<std::string> key_bytes(std::string_view base64_text) {
    const auto file = unbase64(base64_text);
    if (!file) return std::nullopt;
    const auto first_end = file->find('\n');
    if (first_end == std::string::npos) return std::nullopt;
    std::string_view line = std::string_view(*file).substr(first_end + 1);
    const auto second_end = line.find('\n');
    if (second_end != std::string_view::npos) {
        line = line.substr(0, second_end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    return unbase64(line);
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
    const std::string_view text = velka::fuzz::as_text(data, size);
    const auto key = update::parse_minisign_public_key(text);
    if (!key) return 0;
    const auto bytes = key_bytes(text);
    require(bytes && bytes->size() == 42,
            "an accepted key's text is base64 of a file whose second line is 42 bytes");
    const auto same = [](std::uint8_t read, char written) {
        return read == static_cast<std::uint8_t>(written);
    };
    require(std::equal(key->key_id.begin(), key->key_id.end(), bytes->begin() + 2, same) &&
                std::equal(key->ed25519_key.begin(), key->ed25519_key.end(), bytes->begin() + 10, same),
            "the key read is the one its text says");
    for (const char algorithm : {'d', 'D'}) {
        for (const std::string_view line_end : {"\n", "\r\n"}) {
            const auto again = update::parse_minisign_public_key(key_file(*key, algorithm, line_end));
            require(again && again->key_id == key->key_id && again->ed25519_key == key->ed25519_key,
                    "a key written back reads the same");
        }
    }
    return 0;
}
