// The strict JSON reader never throws, refuses every text that names a key twice in one object, nests
// deeper than its limit (also in texts nested as deep as the input's first byte says) or holds a NUL byte
// anywhere, reads strings as the text writes them (also when it reads numbers too large for a double),
// and every value it accepts survives each writer and a re-read.
#include "formats/strict_json.hpp"
#include "duplicate_keys.hpp"
#include "fuzz_check.hpp"
#include "json_text.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using velka::fuzz::require;
namespace net = velka::net;

namespace {

// Every string of `value`, keys included, is one the text writes: a reader that lost track of where a
// string ends would read another.
void check_strings_written(const nlohmann::json& value, const std::vector<std::string>& written) {
    const auto check = [&written](const std::string& text) {
        require(std::find(written.begin(), written.end(), text) != written.end(),
                "every string read is one the text writes");
    };
    if (value.is_string()) check(value.get_ref<const std::string&>());
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            check(key);
            check_strings_written(member, written);
        }
    }
    if (value.is_array()) {
        for (const auto& element : value) check_strings_written(element, written);
    }
}

// The input's first byte as a nesting depth of arrays, and of objects, for depths next to the limit (the
// parses are too slow to make for every input): a text that nests no deeper than the limit is read by
// every reader, one nested deeper by none.
void check_depth_rule(std::size_t depth) {
    if (depth + 1 < net::kMaxJsonDepth || depth > net::kMaxJsonDepth + 2) return;
    const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
    std::string objects;
    for (std::size_t i = 0; i < depth; ++i) objects += "{\"a\":";
    objects += "1" + std::string(depth, '}');
    const bool within = depth <= net::kMaxJsonDepth;
    for (const std::string& text : {arrays, objects}) {
        require(net::parse_json_strict(text).ok() == within,
                "a text is read exactly when within the depth limit");
        require(net::parse_ordered_json_strict(text).ok() == within,
                "a text is read in order exactly when within the depth limit");
        require(net::parse_json_strict(text, net::JsonNumberOverflow::as_infinity).ok() == within,
                "a text is read with overflowing numbers exactly when within the depth limit");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    std::string_view first_byte = text;
    check_depth_rule(velka::fuzz::take_byte(first_byte));
    if (velka::fuzz::has_duplicate_key(text)) {
        require(!net::parse_json_strict(text), "a text with a duplicate key is refused");
        require(!net::parse_ordered_json_strict(text), "a text with a duplicate key is refused in order");
        require(!net::parse_json_strict(text, net::JsonNumberOverflow::as_infinity),
                "a text with a duplicate key is refused when overflowing numbers are read");
    }
    const bool has_nul = text.find('\0') != std::string_view::npos;
    const auto tolerant = net::parse_json_strict(text, net::JsonNumberOverflow::as_infinity);
    if (tolerant) {
        require(!has_nul, "a text with a NUL byte is refused");
        require(velka::fuzz::json_nesting_depth(text) <= net::kMaxJsonDepth,
                "a text nested deeper than the limit is refused");
        check_strings_written(*tolerant, velka::fuzz::json_strings(text));
    }
    if (const auto value = net::parse_json_strict(text)) {
        require(tolerant.ok() && *tolerant == *value, "reading overflowing numbers changes no other text");
        const auto again = net::parse_json_strict(net::to_json_text(*value));
        require(again.ok() && *again == *value, "to_json_text re-reads to the same value");
        const auto ascii = net::to_json_text_ascii(*value);
        for (const char c : ascii)
            require(static_cast<unsigned char>(c) < 0x80, "the ASCII writer writes ASCII");
        const auto from_ascii = net::parse_json_strict(ascii);
        require(from_ascii.ok() && *from_ascii == *value, "to_json_text_ascii re-reads to the same value");
    }
    if (const auto ordered = net::parse_ordered_json_strict(text)) {
        require(!has_nul, "a text with a NUL byte is refused in order");
        require(velka::fuzz::json_nesting_depth(text) <= net::kMaxJsonDepth,
                "a text nested deeper than the limit is refused in order");
        const auto again = net::parse_ordered_json_strict(net::to_json_text(*ordered));
        require(again.ok() && *again == *ordered, "ordered values keep their order through a re-read");
        require(net::parse_json_strict(text).ok(), "both readers accept the same texts");
    }
    return 0;
}
