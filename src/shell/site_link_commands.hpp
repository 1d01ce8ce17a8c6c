#pragma once
// The commands open_site and open_checkout: the link rules of shell/site_links.hpp over the build's own
// web base.

#include "shell/app_state.hpp"
#include "shell/command_args.hpp"
#include "shell/command_reply.hpp"
#include "shell/site_links.hpp"

namespace velka::shell {

// The build's own values.
SiteLinkConfig build_site_link_config();

// The command bodies: null on success.
CommandReply open_site_command(AppState& state, const CommandArgs& args);
CommandReply open_checkout_command(AppState& state, const CommandArgs& args);

}  // namespace velka::shell
