#pragma once
// Which game-server hosts from the platform the launcher accepts: an IPv6 address in its standard text
// form, or a DNS host name of letters, digits and hyphens (dotted IPv4 addresses pass as names). A host
// is put into a Steam URI and handed to name resolution, so anything else is refused.

#include <string_view>

namespace velka::games {

// The whole text is an IPv6 address as RFC 4291 section 2.2 writes it (hex groups, at most one "::",
// optionally a dotted IPv4 tail). No brackets, no zone index.
bool is_ipv6_text(std::string_view text);

// An IPv6 text, or a host name of 1 to 253 bytes made of dot-separated labels of 1 to 63 ASCII letters,
// digits and hyphens, no label starting or ending with a hyphen.
bool is_valid_host(std::string_view host);

}  // namespace velka::games
