#pragma once
// Where the session talks to: the build's API and web bases and the outcome of their validation. The
// launcher takes them from the build (from_build); tests point them at loopback servers.

#include "core/command_error.hpp"

#include <optional>
#include <string>

namespace velka::session {

struct ServiceEndpoints {
    // The "config" CommandError while the build configuration is invalid, else nothing.
    std::optional<CommandError> config_error;
    // Without a trailing "/": request URLs are the base followed by a path beginning "/".
    std::string api_base;
    std::string web_base;
    // The compiled-in API base as given to the build: the credential entry is named after its origin.
    std::string api_base_text;

    static ServiceEndpoints from_build();
    // Valid endpoints for an API and a web base given as origins (tests).
    static ServiceEndpoints valid(std::string api_origin, std::string web_origin);
};

}  // namespace velka::session
