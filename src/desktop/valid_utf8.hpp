#pragma once
// Text from outside the program (a command line, a message from another process) made into valid
// UTF-8 without refusing any of it.

#include <string>
#include <string_view>

namespace velka::desktop {

// `bytes` with every ill-formed UTF-8 sequence replaced by U+FFFD, one replacement per maximal ill-formed
// subpart (the Unicode standard's recommended practice, which browsers follow). Valid text comes back
// unchanged.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace velka::desktop
