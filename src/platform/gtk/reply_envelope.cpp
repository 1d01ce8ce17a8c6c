/*
 * Builds the reply envelope as an ordered JSON object so "ok" precedes the payload key, then dumps
 * it compactly with ASCII escaping and replacement of invalid UTF-8.
 */
#include "platform/gtk/reply_envelope.hpp"

namespace velka::platform::gtk {

namespace {

std::string serialise(bool ok, const char* key, const nlohmann::ordered_json& payload) {
    nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
    envelope["ok"] = ok;
    envelope[key] = payload;
    // -1 means no indentation; true forces ASCII escapes.
    return envelope.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string success_envelope(const nlohmann::ordered_json& value) {
    return serialise(true, "value", value);
}

std::string failure_envelope(const nlohmann::ordered_json& error) {
    return serialise(false, "error", error);
}

}  // namespace velka::platform::gtk
