#pragma once
// The page-to-native channel of one window: the script message handler "velka" with reply. A page posts
// {cmd, args} and its promise resolves with the reply envelope. Every call passes the capability check
// (window label, the view's top-level document on the application's origin, command granted) before the
// command handler sees it.
//
// WebKitGTK 4.1 does not say which frame posted a message, so the check reads the view's top-level
// address; the content security policy keeps frames of other origins out of the page.

#include "platform/command_channel.hpp"
#include "platform/gtk/framework_context.hpp"

#include <webkit2/webkit2.h>

#include <string>

namespace velka::platform::gtk {

inline constexpr const char* kChannelName = "velka";

class MessageChannel {
  public:
    // `view` and `manager` must outlive the channel; `capability` and `handler` too.
    MessageChannel(WebKitWebView* view, WebKitUserContentManager* manager, std::string window_label,
                   const CapabilitySet& capability, const CommandHandler& handler);
    ~MessageChannel();
    MessageChannel(const MessageChannel&) = delete;
    MessageChannel& operator=(const MessageChannel&) = delete;

  private:
    static gboolean on_message(WebKitUserContentManager* manager, JSCValue* message,
                               WebKitScriptMessageReply* reply, gpointer self);
    void handle(JSCValue* message, WebKitScriptMessageReply* reply);

    WebKitWebView* view_;
    WebKitUserContentManager* manager_;
    std::string window_label_;
    const CapabilitySet& capability_;
    const CommandHandler& handler_;
    gulong signal_id_ = 0;
};

}  // namespace velka::platform::gtk
