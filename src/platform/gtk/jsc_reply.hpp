#pragma once
// Hands a serialised reply envelope to the page that is waiting for it. Main thread only.
//
// The page receives the envelope as its JSON text and parses it itself: WebKit's conversion of a reply
// object into a script value does not keep the order of its keys, and answers such as AppInfo and
// CommandError are defined with a fixed key order.

#include <webkit2/webkit2.h>

#include <string>

namespace velka::platform::gtk {

void return_envelope(WebKitScriptMessageReply* reply, const std::string& envelope);

}  // namespace velka::platform::gtk
