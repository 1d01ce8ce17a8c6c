#pragma once
// Hands a serialised reply envelope to the page that is waiting for it. Main thread only.
//
// The page receives the envelope as its JSON text and parses it itself: WebKit's conversion of a reply
// object into a script value does not keep the order of its keys, and answers such as AppInfo and
// CommandError are defined with a fixed key order.
//
// The reply value must be made in the script context WebKit itself uses for channel values at that
// moment (the context of the message value inside the signal, or of a value WebKit has just handed
// over): WebKit reads the reply value through that context whatever context the value came from, and
// a value of another script context (another JavaScriptCore VM) corrupts the process heap under
// sustained traffic. WebKit replaces that context after some seconds without channel traffic, so a
// context must not be kept for a later reply.

#include <webkit2/webkit2.h>

#include <string>

namespace velka::platform::gtk {

void return_envelope(WebKitScriptMessageReply* reply, JSCContext* current_context,
                     const std::string& envelope);

}  // namespace velka::platform::gtk
