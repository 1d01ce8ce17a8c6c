// The UTF-8 codecs: the strict decoder, its encoder, and the lossy repair the URL and JSON code use.
#include "core/utf8.hpp"
#include "formats/lossy_utf8.hpp"
#include "fuzz_check.hpp"

#include <string>

using velka::fuzz::require;
namespace utf8 = velka::utf8;

// Walks the text one character at a time with decode_at, writes each valid character back into
// re_encoded, and notes any ill-formed byte, so that is_valid and the repair can then be checked
// against the decoder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    bool all_valid = true;
    std::string re_encoded;
    // The check below keeps each step at 1 to 4 bytes, so the loop always ends. For example, "é"
    // (0xC3 0xA9) decodes as code point 0xE9 with length 2.
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Decoded decoded = utf8::decode_at(text, at);
        require(decoded.length >= 1 && decoded.length <= 4 && at + decoded.length <= text.size(),
                "a character is 1 to 4 bytes inside the text");
        if (decoded.valid) {
            require(decoded.code_point <= 0x10FFFF &&
                        (decoded.code_point < 0xD800 || decoded.code_point > 0xDFFF),
                    "a valid character is a scalar value");
            const std::size_t before = re_encoded.size();
            utf8::append(re_encoded, decoded.code_point);
            require(std::string_view(re_encoded).substr(before) == text.substr(at, decoded.length),
                    "encoding a decoded character gives its bytes back");
        } else {
            // Taking a bad byte alone lets decoding resume at the very next byte, so well-formed
            // characters after it are still checked.
            require(decoded.length == 1, "an ill-formed byte is taken alone");
            all_valid = false;
        }
        at += decoded.length;
    }
    // is_valid must be true exactly when the walk met no ill-formed byte.
    require(utf8::is_valid(text) == all_valid, "is_valid agrees with the decoder");

    const std::string repaired = velka::net::to_well_formed_utf8(text);
    require(utf8::is_valid(repaired), "the repair is UTF-8");
    if (all_valid) require(repaired == text, "well-formed text is kept");
    require(velka::net::to_well_formed_utf8(repaired) == repaired, "the repair is idempotent");
    return 0;
}
