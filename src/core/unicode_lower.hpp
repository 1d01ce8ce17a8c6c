#pragma once
// Full Unicode lower-casing (the standard's default full case mapping, Final_Sigma included), used to
// compare Windows paths the way people expect letters of any script to match. Not locale dependent.

#include <string>
#include <string_view>

namespace velka {

// Lower-cases UTF-8 text. Ill-formed bytes are kept as they are.
std::string to_lower_unicode(std::string_view text);

}  // namespace velka
