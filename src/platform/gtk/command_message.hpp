#pragma once
// Reading one message a page posts to the channel: {cmd: text, args: object}. Decided on the JSON
// text of the message so that it can be tested without a web view.

#include "core/result.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace velka::platform::gtk {

struct CommandMessage {
    std::string command;
    nlohmann::json args = nlohmann::json::object();
    // The page's channel script found a binary payload where the arguments belong ("bytesPayload": true).
    bool bytes_payload = false;
};

// Deeper nesting than this is refused before it is parsed; no call of the interface comes near it.
inline constexpr int kMaxMessageDepth = 128;

// `json_text` is the page's message as JSON. A missing `args` reads as an empty object. Fails with the
// text the page receives when the message is not an object with a text `cmd`, is not valid JSON, or is
// nested too deeply.
Result<CommandMessage, std::string> read_command_message(std::string_view json_text);

}  // namespace velka::platform::gtk
