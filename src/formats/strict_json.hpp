#pragma once
// The one JSON reader for text that comes from outside (platform replies, the page's arguments): stricter
// than nlohmann's own parse, and it never throws. Refused: duplicate object keys (two readers could
// otherwise disagree on which one counts), nesting deeper than kMaxJsonDepth, invalid UTF-8 and lone
// surrogate escapes, and anything but white space after the value.
//
// The writers never throw either: invalid UTF-8 in a string becomes U+FFFD instead of an exception.

#include "core/result.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace velka::net {

// Containers may nest this deep; one more level is refused.
inline constexpr std::size_t kMaxJsonDepth = 128;

struct JsonError {
    enum class Kind {
        syntax,  // not JSON: bad token, invalid UTF-8, lone surrogate, trailing text, number overflow (when
                 // refused)
        duplicate_key,  // an object names the same key twice
        too_deep,       // containers nested deeper than kMaxJsonDepth
        no_memory,      // the value could not be built
    };
    Kind kind;
    // The reader's own words, for tests and debugging only: never shown to the user.
    std::string detail;
};

// What a number beyond the range of a double (such as 1e400) makes of the document.
enum class JsonNumberOverflow {
    refuse,       // a syntax error: the value cannot be represented
    as_infinity,  // an infinity of the number's sign, for readers that ignore members they do not know
                  // and must not fail on a value they never look at
};

// Objects come out sorted by key.
Result<nlohmann::json, JsonError> parse_json_strict(std::string_view text,
                                                    JsonNumberOverflow overflow = JsonNumberOverflow::refuse);
// Objects keep their keys in the order the text gives them.
Result<nlohmann::ordered_json, JsonError> parse_ordered_json_strict(
    std::string_view text, JsonNumberOverflow overflow = JsonNumberOverflow::refuse);

// Compact text, UTF-8 as it is (request bodies).
std::string to_json_text(const nlohmann::json& value);
std::string to_json_text(const nlohmann::ordered_json& value);

// Compact text with every non-ASCII character escaped as \uXXXX, so that U+2028 and U+2029 cannot end a
// script line (replies to the page).
std::string to_json_text_ascii(const nlohmann::json& value);
std::string to_json_text_ascii(const nlohmann::ordered_json& value);

}  // namespace velka::net
