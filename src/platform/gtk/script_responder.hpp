#pragma once
// The responder of one call from a page: the first answer is serialised on the answering thread and
// delivered on the GLib main thread; an answer for a web view that is gone is dropped. Everything it
// holds of WebKit is released on the main thread.
//
// An answer given on the main thread while the message's signal is still running goes out at once, in
// the message's own script context. A later answer first asks the view for a script value, whose
// context is then WebKit's current one (see jsc_reply.hpp), and goes out in that context.

#include "platform/command_channel.hpp"

#include <webkit2/webkit2.h>

#include <atomic>

namespace velka::platform::gtk {

struct ReplyDelivery;

class ScriptResponder final : public Responder {
  public:
    // Takes its own references to `reply` and (weakly) to `view`. `signal_context` is the context of the
    // message value; it is used only until signal_returned().
    ScriptResponder(WebKitWebView* view, WebKitScriptMessageReply* reply, JSCContext* signal_context);
    ~ScriptResponder() override;
    ScriptResponder(const ScriptResponder&) = delete;
    ScriptResponder& operator=(const ScriptResponder&) = delete;

    void resolve(nlohmann::ordered_json value) override;
    void reject(nlohmann::ordered_json error) override;

    // Main thread, when the signal handler that made the responder returns to WebKit.
    void signal_returned();

  private:
    void deliver(std::string envelope);

    std::atomic<bool> answered_{false};
    // Read and written on the main thread only.
    JSCContext* signal_context_;
    // Handed to the main loop with the first answer; released with the responder otherwise.
    ReplyDelivery* delivery_;
};

}  // namespace velka::platform::gtk
