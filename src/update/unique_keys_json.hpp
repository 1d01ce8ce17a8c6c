#pragma once
// JSON parsing that refuses a document in which any object names the same member twice: the update
// manifest must mean one thing only, whichever of two duplicate members another reader would keep.

#include "core/result.hpp"

#include <nlohmann/json.hpp>

#include <string_view>

namespace velka::update {

enum class JsonFault {
    syntax,         // not one well-formed JSON text (invalid UTF-8 included)
    duplicate_key,  // some object has a member name twice
};

// Never throws: malformed input is a fault, not an exception.
Result<nlohmann::json, JsonFault> parse_json_with_unique_keys(std::string_view text);

}  // namespace velka::update
