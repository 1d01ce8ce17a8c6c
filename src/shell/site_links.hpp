#pragma once
// open_site and open_checkout: the only ways the interface opens an outside page. The site page is named
// by its path alone, so the page can never pick the host; a payment page must be on an allow-listed
// provider host or on the web site's own origin. The rules alone, over what they are given: the commands
// that apply them to the build's web base are in shell/site_link_commands.hpp.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "platform/opener.hpp"

#include <optional>
#include <string_view>

namespace velka::shell {

// What the two commands take from the build; tests pass their own.
struct SiteLinkConfig {
    // The "config" error of an invalid build configuration; nothing when it is valid.
    std::optional<CommandError> config_error;
    // The web base that links are built on (no trailing "/").
    std::string_view web_base;
};

// Whether `path` may follow the web base: it starts with one "/", has no "..", no backslash, no encoded
// dot, slash or backslash, no control character, and is at most 200 bytes.
bool is_allowed_site_path(std::string_view path);

// Whether `host` is, byte for byte, one of the payment providers' checkout hosts.
bool is_checkout_host(std::string_view host);

Result<Ok, CommandError> open_site(std::string_view path, const SiteLinkConfig& config,
                                   platform::Opener& opener);
Result<Ok, CommandError> open_checkout(std::string_view url, const SiteLinkConfig& config,
                                       platform::Opener& opener);

}  // namespace velka::shell
