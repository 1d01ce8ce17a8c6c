/*
 * Wires open_site and open_checkout to the command table. Each reads its one text argument,
 * applies the site-link rules on the build's web base with the state's opener, and answers null or
 * the rule's error.
 */
#include "shell/site_link_commands.hpp"

#include "net/service_origins.hpp"

#include <utility>

namespace velka::shell {

namespace {

CommandReply null_or_error(Result<Ok, CommandError> result) {
    if (!result) return fail(std::move(result).error());
    return nlohmann::ordered_json(nullptr);
}

}  // namespace

SiteLinkConfig build_site_link_config() {
    // Built anew on every call; carrying config_error makes an invalid build refuse before any
    // path or URL is checked.
    return {net::config_error(), net::web_base()};
}

CommandReply open_site_command(AppState& state, const CommandArgs& args) {
    return null_or_error(open_site(args.text("path"), build_site_link_config(), state.opener));
}

CommandReply open_checkout_command(AppState& state, const CommandArgs& args) {
    return null_or_error(open_checkout(args.text("url"), build_site_link_config(), state.opener));
}

}  // namespace velka::shell
