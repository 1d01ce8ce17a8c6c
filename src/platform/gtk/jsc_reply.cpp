#include "platform/gtk/jsc_reply.hpp"

namespace velka::platform::gtk {

namespace {

// One script context for building reply values, kept for the process: the value is copied into the
// page, so it need not belong to the page's own context.
JSCContext* reply_context() {
    static JSCContext* context = jsc_context_new();
    return context;
}

}  // namespace

void return_envelope(WebKitScriptMessageReply* reply, const std::string& envelope) {
    // The envelope is ASCII (reply_envelope escapes everything else), so it is a valid C string.
    JSCValue* value = jsc_value_new_string(reply_context(), envelope.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
}

}  // namespace velka::platform::gtk
