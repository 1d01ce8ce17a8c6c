#pragma once
// The check every call from a page passes before the command handler sees it.

#include "platform/gtk/framework_context.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velka::platform::gtk {

struct CallSource {
    std::string_view window_label;
    // The address of the top-level document of the calling view.
    std::string_view page_uri;
};

// Nothing when the call may proceed, else the refusal text the page receives:
// "Command <name> not allowed by ACL".
std::optional<std::string> refuse_call(const CapabilitySet& capability, const CallSource& source,
                                       std::string_view command);

// The answer to a call that passed the check but that the handler does not know.
std::string command_not_found(std::string_view command);

}  // namespace velka::platform::gtk
