#pragma once
// What a command's own logic answers: its JSON result or a CommandError.

#include "core/command_error.hpp"
#include "core/result.hpp"

#include <nlohmann/json.hpp>

namespace velka::shell {

using CommandReply = Result<nlohmann::ordered_json, CommandError>;

}  // namespace velka::shell
