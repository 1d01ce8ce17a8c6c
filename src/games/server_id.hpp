#pragma once
// The platform's server ids as the commands accept them before asking the API about one.

#include <string_view>

namespace velka::games {

// Exactly 36 bytes, each an ASCII hexadecimal digit or '-'. Where the dashes stand is not checked: the
// id only has to be safe to put into an API path unescaped.
bool is_server_id(std::string_view text);

}  // namespace velka::games
