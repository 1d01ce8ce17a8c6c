/*
 * Converts between bytes and padded base64 text in the alphabet that uses '+' and '/'. Decoding
 * looks each character up in a 256-entry table built at compile time. Anything outside the
 * alphabet, '=' included, is marked invalid there.
 */
#include "formats/base64.hpp"

#include <algorithm>
#include <array>

namespace velka::net {
namespace {

constexpr int kInvalid = -1;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> make_decoding_table() {
    std::array<int, 256> table{};
    table.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    return table;
}

constexpr auto kDecodingTable = make_decoding_table();

int sextet(char c) {
    return kDecodingTable[static_cast<unsigned char>(c)];
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    // Unpadded text is refused; empty text decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;

    std::size_t padding = 0;
    // Padding is looked for only at the very end, and an '=' anywhere else fails its block.
    // Nonempty text is at least four characters here, so size() - 2 is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t block = 0; block < text.size(); block += 4) {
        // Only the last block can be short, and its padded positions add zero bits; e.g. "TWE="
        // has three data characters, forms group 0x4D6100 and yields the bytes 0x4D 0x61.
        const bool last = block + 4 == text.size();
        const std::size_t data_chars = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            int value = 0;
            if (i < data_chars) {
                value = sextet(text[block + i]);
                if (value == kInvalid) return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (data_chars > 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
        if (data_chars > 3) out.push_back(static_cast<std::uint8_t>(group));
    }
    return out;
}

std::string encode_base64(std::span<const std::uint8_t> bytes) {
    std::string out;
    // This is the exact output size: every started group of three bytes becomes four characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[at]) << 16;
        if (count > 1) group |= static_cast<std::uint32_t>(bytes[at + 1]) << 8;
        if (count > 2) group |= bytes[at + 2];
        for (std::size_t i = 0; i < 4; ++i) {
            // A group of count bytes gives count + 1 characters and '=' for the rest; e.g. 0x4D
            // 0x61 gives "TWE=".
            out += i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 63] : '=';
        }
    }
    return out;
}

}  // namespace velka::net
