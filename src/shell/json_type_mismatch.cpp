/*
 * Builds the text for an argument of the wrong JSON type. describe_value names the kind received
 * and shows the value for scalars, and describe_type_mismatch puts it between the fixed prefix and
 * the expected type.
 */
#include "shell/json_type_mismatch.hpp"

namespace velka::shell {

namespace {

// The value is echoed back to the page that sent it; replacing invalid UTF-8 keeps the text writable.
std::string quoted_value(const nlohmann::json& value) {
    // Compact dump (indent -1) with non-ASCII left as it is; strings come back already quoted.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string describe_value(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "boolean `" + quoted_value(value) + "`";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "integer `" + quoted_value(value) + "`";
        case nlohmann::json::value_t::number_float:
            return "floating point `" + quoted_value(value) + "`";
        case nlohmann::json::value_t::string:
            // No backticks: the dump brings its own quotes, giving for example invalid type:
            // string "5", expected an integer.
            return "string " + quoted_value(value);
        // Containers are named only, without their contents.
        case nlohmann::json::value_t::array:
            return "sequence";
        case nlohmann::json::value_t::object:
            return "map";
        case nlohmann::json::value_t::binary:
            return "bytes";
        case nlohmann::json::value_t::discarded:
            // Leaves the switch for the generic text below.
            break;
    }
    return "unknown value";
}

}  // namespace

std::string describe_type_mismatch(const nlohmann::json& value, std::string_view expected) {
    std::string text = "invalid type: " + describe_value(value) + ", expected ";
    text += expected;
    return text;
}

}  // namespace velka::shell
