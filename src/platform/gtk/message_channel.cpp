#include "platform/gtk/message_channel.hpp"

#include "platform/gtk/capability.hpp"
#include "platform/gtk/channel_script.hpp"
#include "platform/gtk/command_message.hpp"
#include "platform/gtk/jsc_reply.hpp"
#include "platform/gtk/reply_envelope.hpp"
#include "platform/gtk/script_responder.hpp"

#include <memory>

namespace velka::platform::gtk {

namespace {

// For answers decided before any command runs; we are on the main thread inside the signal, so the
// message's context is WebKit's current one.
void reply_at_once(WebKitScriptMessageReply* reply, JSCValue* message, const std::string& error_text) {
    return_envelope(reply, jsc_value_get_context(message), failure_envelope(error_text));
}

bool is_bytes(JSCValue* value) {
    return jsc_value_is_array_buffer(value) || jsc_value_is_typed_array(value);
}

// The message as JSON, and whether its arguments are a binary payload instead of an object (should WebKit
// hand them over as such; the channel script marks them before WebKit converts them).
std::string message_json(JSCValue* message, bool& bytes_payload) {
    bytes_payload = false;
    if (jsc_value_is_object(message)) {
        JSCValue* args = jsc_value_object_get_property(message, "args");
        if (args) {
            bytes_payload = is_bytes(args);
            g_object_unref(args);
        }
    }
    char* text = jsc_value_to_json(message, 0);
    if (!text) return {};
    std::string json(text);
    g_free(text);
    return json;
}

}  // namespace

MessageChannel::MessageChannel(WebKitWebView* view, WebKitUserContentManager* manager,
                               std::string window_label, const CapabilitySet& capability,
                               const CommandHandler& handler)
    : view_(view),
      manager_(manager),
      window_label_(std::move(window_label)),
      capability_(capability),
      handler_(handler) {
    const std::string signal = std::string("script-message-with-reply-received::") + kChannelName;
    signal_id_ = g_signal_connect(manager_, signal.c_str(), G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager_, kChannelName, nullptr);
    install_channel_script(manager_, kChannelName);
}

MessageChannel::~MessageChannel() {
    webkit_user_content_manager_unregister_script_message_handler(manager_, kChannelName);
    g_signal_handler_disconnect(manager_, signal_id_);
}

gboolean MessageChannel::on_message(WebKitUserContentManager*, JSCValue* message,
                                    WebKitScriptMessageReply* reply, gpointer self) {
    static_cast<MessageChannel*>(self)->handle(message, reply);
    return TRUE;
}

void MessageChannel::handle(JSCValue* message, WebKitScriptMessageReply* reply) {
    bool bytes_payload = false;
    auto read = read_command_message(message_json(message, bytes_payload));
    if (!read) return reply_at_once(reply, message, read.error());
    CommandMessage& parsed = read.value();

    const char* page_uri = webkit_web_view_get_uri(view_);
    const CallSource source{window_label_, page_uri ? page_uri : ""};
    if (auto refusal = refuse_call(capability_, source, parsed.command))
        return reply_at_once(reply, message, *refusal);

    auto responder = std::make_shared<ScriptResponder>(view_, reply, jsc_value_get_context(message));
    CommandCall call;
    call.name = parsed.command;
    bytes_payload = bytes_payload || parsed.bytes_payload;
    call.args = bytes_payload ? nlohmann::json::object() : std::move(parsed.args);
    call.bytes_payload = bytes_payload;
    call.window_label = window_label_;
    call.responder = responder;
    bool handled = false;
    try {
        handled = handler_ && handler_(std::move(call));
    } catch (...) {
        // Nothing may unwind into WebKit's signal emission; an escaping error is answered as unknown.
        handled = false;
    }
    if (!handled) responder->reject(command_not_found(parsed.command));
    responder->signal_returned();
}

}  // namespace velka::platform::gtk
