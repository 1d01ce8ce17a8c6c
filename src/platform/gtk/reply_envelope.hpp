#pragma once
// The reply a page receives for one call: {"ok": true, "value": ...} or {"ok": false, "error": ...},
// serialised so that it can never fail: invalid UTF-8 is replaced and everything outside ASCII is
// escaped (U+2028 and U+2029 included), so the text is safe wherever the page evaluates it.

#include <nlohmann/json.hpp>

#include <string>

namespace velka::platform::gtk {

std::string success_envelope(const nlohmann::ordered_json& value);
std::string failure_envelope(const nlohmann::ordered_json& error);

}  // namespace velka::platform::gtk
