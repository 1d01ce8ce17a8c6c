#pragma once
// The responder of one call from a page: the first answer is serialised on the answering thread and
// delivered on the GLib main thread; an answer for a web view that is gone is dropped. Everything it
// holds of WebKit is released on the main thread.

#include "platform/command_channel.hpp"

#include <webkit2/webkit2.h>

#include <atomic>

namespace velka::platform::gtk {

struct ReplyDelivery;

class ScriptResponder final : public Responder {
  public:
    // Takes its own references to `reply` and (weakly) to `view`.
    ScriptResponder(WebKitWebView* view, WebKitScriptMessageReply* reply);
    ~ScriptResponder() override;
    ScriptResponder(const ScriptResponder&) = delete;
    ScriptResponder& operator=(const ScriptResponder&) = delete;

    void resolve(nlohmann::ordered_json value) override;
    void reject(nlohmann::ordered_json error) override;

  private:
    void deliver(std::string envelope);

    std::atomic<bool> answered_{false};
    // Handed to the main loop with the first answer; released with the responder otherwise.
    ReplyDelivery* delivery_;
};

}  // namespace velka::platform::gtk
