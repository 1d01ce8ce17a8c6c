#include "platform/gtk/command_message.hpp"

namespace velka::platform::gtk {

namespace {

constexpr const char* kMalformed = "invalid IPC message: expected {cmd, args}";

// Bracket depth outside strings; JSON texts are well-formed enough for this once the parser accepts them,
// and the check runs first so that the parser never sees an absurdly deep document.
bool within_depth(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxMessageDepth) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

}  // namespace

Result<CommandMessage, std::string> read_command_message(std::string_view json_text) {
    if (!within_depth(json_text)) return fail(std::string(kMalformed));
    nlohmann::json message = nlohmann::json::parse(json_text, nullptr, false);
    if (message.is_discarded() || !message.is_object()) return fail(std::string(kMalformed));
    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string()) return fail(std::string(kMalformed));
    CommandMessage result;
    result.command = cmd->get<std::string>();
    const auto args = message.find("args");
    if (args != message.end() && !args->is_null()) result.args = std::move(*args);
    const auto bytes = message.find("bytesPayload");
    result.bytes_payload = bytes != message.end() && *bytes == true;
    return result;
}

}  // namespace velka::platform::gtk
