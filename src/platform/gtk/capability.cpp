/*
 * Decides whether a page's call may reach the command handler. Three things must all hold: the
 * calling window's label equals the capability's, the page is on the application's origin whenever
 * local_only is set, and the command is listed. Every failed part, alone or together, yields the
 * same refusal text.
 */
#include "platform/gtk/capability.hpp"

#include "platform/gtk/app_origin.hpp"

#include <algorithm>

namespace velka::platform::gtk {

std::optional<std::string> refuse_call(const CapabilitySet& capability, const CallSource& source,
                                       std::string_view command) {
    const bool window_ok = source.window_label == capability.window_label;
    // With local_only false, the origin is not checked at all.
    const bool origin_ok = !capability.local_only || is_app_uri(source.page_uri);
    const bool command_ok = std::find(capability.commands.begin(), capability.commands.end(), command) !=
                            capability.commands.end();
    if (window_ok && origin_ok && command_ok) return std::nullopt;
    return "Command " + std::string(command) + " not allowed by ACL";
}

std::string command_not_found(std::string_view command) {
    return "Command " + std::string(command) + " not found";
}

}  // namespace velka::platform::gtk
