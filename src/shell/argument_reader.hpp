#pragma once
// The standard argument reader: checks a call's arguments against the command's declared list, in the
// list's order. The first failing argument decides the refusal, and the command's own logic never runs.

#include "core/result.hpp"
#include "platform/command_channel.hpp"
#include "shell/command_args.hpp"

#include <span>
#include <string>
#include <string_view>

namespace velka::shell {

// A refusal is a plain text (answered as a JSON text, never as a CommandError object), e.g.
// "invalid args `serverId` for command `ping_server`: command ping_server missing required key serverId".
using ArgumentRefusal = std::string;

Result<CommandArgs, ArgumentRefusal> read_arguments(std::string_view command, std::span<const ArgSpec> specs,
                                                    const nlohmann::json& args, bool bytes_payload);

}  // namespace velka::shell
