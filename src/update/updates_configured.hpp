#pragma once
// Whether this build has a real update channel: its API is a public host, not a loopback or reserved
// one, and its configuration no longer carries any placeholder of the template.

#include <string_view>

namespace velka::update {

// `api_base_text` is the build's API base as compiled; `config_json_text` the embedded configuration in
// its JSON source form, searched as plain bytes. Pure and cheap.
bool updates_configured(std::string_view api_base_text, std::string_view config_json_text);

}  // namespace velka::update
