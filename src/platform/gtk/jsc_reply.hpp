#pragma once
// Hands a serialised reply envelope to the page that is waiting for it. Main thread only.

#include <webkit2/webkit2.h>

#include <string>

namespace velka::platform::gtk {

void return_envelope(WebKitScriptMessageReply* reply, const std::string& envelope);

}  // namespace velka::platform::gtk
