#pragma once
// app_info: what the interface shows about this build, including whether its configuration is valid.

#include "core/command_error.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace velka::shell {

// AppInfo from its inputs: the compiled base texts, the "config" error of an invalid configuration and
// the failure text it embeds. Keys in the order the interface reads them.
nlohmann::ordered_json make_app_info(std::string_view api_base_text, std::string_view web_base_text,
                                     const std::optional<CommandError>& config_error,
                                     const std::optional<std::string>& config_detail);

// AppInfo of this build. Never fails.
nlohmann::ordered_json app_info();

}  // namespace velka::shell
