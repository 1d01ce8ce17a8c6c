#pragma once
// The JSON reader's description of a value that has the wrong type for an argument, for example
// "invalid type: integer `5`, expected a string".

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace velka::shell {

// `expected` names the wanted type with its article: "a string", "a map".
std::string describe_type_mismatch(const nlohmann::json& value, std::string_view expected);

}  // namespace velka::shell
