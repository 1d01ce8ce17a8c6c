#pragma once
// The two service bases compiled into the build (API and web site) and their one-time validation.

#include "core/command_error.hpp"
#include "net/compiled_bases.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velka::net {

// The compiled-in texts api_base_text() and web_base_text() are declared in net/compiled_bases.hpp.

// The bases for building request and link URLs: the compiled text with one trailing "/" removed, so
// that appending "/v1/..." never yields "//v1/...".
std::string_view api_base();
std::string_view web_base();
std::string_view strip_one_trailing_slash(std::string_view base_text);

// Pure validation of a pair of bases: nothing when both are valid, else the first failure's text.
std::optional<std::string> check_service_origins(std::string_view api_base_text,
                                                 std::string_view web_base_text);

// The build's ServiceOrigins, computed once (thread-safe) on first use and never again.
const std::optional<std::string>& service_origins();

// Nothing while the build configuration is valid, else the "config" CommandError embedding the failure.
std::optional<CommandError> config_error();

}  // namespace velka::net
