#include "platform/gtk/script_responder.hpp"

#include "platform/gtk/jsc_reply.hpp"
#include "platform/gtk/reply_envelope.hpp"

namespace velka::platform::gtk {

struct ReplyDelivery {
    GWeakRef view;
    WebKitScriptMessageReply* reply;
    std::string envelope;

    ReplyDelivery(WebKitWebView* web_view, WebKitScriptMessageReply* message_reply)
        : reply(webkit_script_message_reply_ref(message_reply)) {
        g_weak_ref_init(&view, web_view);
    }
    // Always on the main thread: the responder hands its delivery there, answered or not. Releasing an
    // unanswered reply makes WebKit answer the page with undefined.
    ~ReplyDelivery() {
        g_weak_ref_clear(&view);
        webkit_script_message_reply_unref(reply);
    }
    ReplyDelivery(const ReplyDelivery&) = delete;
    ReplyDelivery& operator=(const ReplyDelivery&) = delete;
};

namespace {

bool on_main_thread() {
    return g_main_context_is_owner(g_main_context_default()) == TRUE;
}

// Runs `function` now when on the main thread, else later from the main loop. Unlike
// g_main_context_invoke_full, never on the calling thread of another thread: that one runs the function
// wherever it can acquire the default context, e.g. on a worker once the main loop has ended.
void run_on_main(GSourceFunc function, ReplyDelivery* delivery) {
    if (on_main_thread()) {
        function(delivery);
        return;
    }
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, function, delivery, nullptr);
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
}

gboolean drop_on_main(gpointer data) {
    delete static_cast<ReplyDelivery*>(data);
    return G_SOURCE_REMOVE;
}

void reply_in_current_context(GObject* view, GAsyncResult* result, gpointer data) {
    auto* delivery = static_cast<ReplyDelivery*>(data);
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    // Without a value the page is gone or navigating; the released reply answers undefined, if anyone.
    if (value) {
        return_envelope(delivery->reply, jsc_value_get_context(value), delivery->envelope);
        g_object_unref(value);
    }
    delete delivery;
}

gboolean deliver_on_main(gpointer data) {
    auto* delivery = static_cast<ReplyDelivery*>(data);
    gpointer view = g_weak_ref_get(&delivery->view);
    if (!view) {
        delete delivery;
        return G_SOURCE_REMOVE;
    }
    // The smallest script WebKit answers with a value in its current channel context.
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), "undefined", -1, nullptr, nullptr, nullptr,
                                        reply_in_current_context, delivery);
    g_object_unref(view);
    return G_SOURCE_REMOVE;
}

}  // namespace

ScriptResponder::ScriptResponder(WebKitWebView* view, WebKitScriptMessageReply* reply,
                                 JSCContext* signal_context)
    : signal_context_(signal_context), delivery_(new ReplyDelivery(view, reply)) {}

ScriptResponder::~ScriptResponder() {
    if (delivery_) run_on_main(drop_on_main, delivery_);
}

void ScriptResponder::signal_returned() {
    signal_context_ = nullptr;
}

void ScriptResponder::resolve(nlohmann::ordered_json value) {
    if (answered_.exchange(true)) return;
    deliver(success_envelope(value));
}

void ScriptResponder::reject(nlohmann::ordered_json error) {
    if (answered_.exchange(true)) return;
    deliver(failure_envelope(error));
}

void ScriptResponder::deliver(std::string envelope) {
    ReplyDelivery* delivery = delivery_;
    delivery_ = nullptr;
    delivery->envelope = std::move(envelope);
    // signal_context_ is read only on the main thread, where it is written.
    if (on_main_thread() && signal_context_) {
        return_envelope(delivery->reply, signal_context_, delivery->envelope);
        delete delivery;
        return;
    }
    run_on_main(deliver_on_main, delivery);
}

}  // namespace velka::platform::gtk
