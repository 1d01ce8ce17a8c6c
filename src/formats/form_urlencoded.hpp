#pragma once
// application/x-www-form-urlencoded as URLSearchParams reads and writes it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velka::net {

struct FormPair {
    std::string name;
    std::string value;

    friend bool operator==(const FormPair&, const FormPair&) = default;
};

using FormPairs = std::vector<FormPair>;

// "name=value" pairs joined by "&": ASCII letters and digits and "*-._" stay, a space becomes "+", every
// other byte of the UTF-8 text becomes "%XX". Ill-formed UTF-8 is first replaced by U+FFFD.
std::string serialize_form_urlencoded(std::span<const FormPair> pairs);

// Splits at "&" (skipping empty pieces) and each piece at its first "="; "+" becomes a space, "%XX" a
// byte, and the bytes are read as UTF-8 with ill-formed sequences replaced by U+FFFD. Never fails.
FormPairs parse_form_urlencoded(std::string_view input);

}  // namespace velka::net
