// The strict JSON reader never throws, refuses every text that names a key twice in one object, and every
// value it accepts survives each writer and a re-read.
#include "formats/strict_json.hpp"
#include "duplicate_keys.hpp"
#include "fuzz_check.hpp"

using velka::fuzz::require;
namespace net = velka::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    if (velka::fuzz::has_duplicate_key(text)) {
        require(!net::parse_json_strict(text), "a text with a duplicate key is refused");
        require(!net::parse_ordered_json_strict(text), "a text with a duplicate key is refused in order");
        require(!net::parse_json_strict(text, net::JsonNumberOverflow::as_infinity),
                "a text with a duplicate key is refused when overflowing numbers are read");
    }
    if (const auto value = net::parse_json_strict(text)) {
        const auto again = net::parse_json_strict(net::to_json_text(*value));
        require(again.ok() && *again == *value, "to_json_text re-reads to the same value");
        const auto ascii = net::to_json_text_ascii(*value);
        for (const char c : ascii)
            require(static_cast<unsigned char>(c) < 0x80, "the ASCII writer writes ASCII");
        const auto from_ascii = net::parse_json_strict(ascii);
        require(from_ascii.ok() && *from_ascii == *value, "to_json_text_ascii re-reads to the same value");
    }
    if (const auto ordered = net::parse_ordered_json_strict(text)) {
        const auto again = net::parse_ordered_json_strict(net::to_json_text(*ordered));
        require(again.ok() && *again == *ordered, "ordered values keep their order through a re-read");
        require(net::parse_json_strict(text).ok(), "both readers accept the same texts");
    }
    return 0;
}
