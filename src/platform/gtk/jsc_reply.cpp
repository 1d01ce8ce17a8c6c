#include "platform/gtk/jsc_reply.hpp"

namespace velka::platform::gtk {

void return_envelope(WebKitScriptMessageReply* reply, JSCContext* current_context,
                     const std::string& envelope) {
    // The envelope is ASCII (reply_envelope escapes everything else), so it is a valid C string.
    JSCValue* value = jsc_value_new_string(current_context, envelope.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
}

}  // namespace velka::platform::gtk
