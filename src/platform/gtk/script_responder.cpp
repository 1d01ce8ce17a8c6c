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
    // Always on the main thread: the responder hands its delivery there, answered or not.
    ~ReplyDelivery() {
        g_weak_ref_clear(&view);
        webkit_script_message_reply_unref(reply);
    }
    ReplyDelivery(const ReplyDelivery&) = delete;
    ReplyDelivery& operator=(const ReplyDelivery&) = delete;
};

namespace {

gboolean deliver_on_main(gpointer data) {
    auto* delivery = static_cast<ReplyDelivery*>(data);
    gpointer view = g_weak_ref_get(&delivery->view);
    if (view) {
        return_envelope(delivery->reply, delivery->envelope);
        g_object_unref(view);
    }
    return G_SOURCE_REMOVE;
}

void destroy_delivery(gpointer data) {
    delete static_cast<ReplyDelivery*>(data);
}

}  // namespace

ScriptResponder::ScriptResponder(WebKitWebView* view, WebKitScriptMessageReply* reply)
    : delivery_(new ReplyDelivery(view, reply)) {}

ScriptResponder::~ScriptResponder() {
    if (!delivery_) return;
    // Never answered (its task was dropped): the last reference to the reply makes WebKit answer the page
    // itself, which must happen on the main thread, whichever thread lets go of the responder.
    g_main_context_invoke_full(
        g_main_context_default(), G_PRIORITY_DEFAULT, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; },
        delivery_, destroy_delivery);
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
    // Runs at once when already on the main thread, else from the main loop.
    g_main_context_invoke_full(g_main_context_default(), G_PRIORITY_DEFAULT, deliver_on_main, delivery,
                               destroy_delivery);
}

}  // namespace velka::platform::gtk
