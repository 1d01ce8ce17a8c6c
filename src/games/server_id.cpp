/*
 * Screens server ids by length and character set only, so 36 dashes also pass.
 */
#include "games/server_id.hpp"

#include <algorithm>

namespace velka::games {

bool is_server_id(std::string_view text) {
    return text.size() == 36 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
           });
}

}  // namespace velka::games
