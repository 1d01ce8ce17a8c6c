#pragma once
// The page-side part of the channel, injected at document start into the top frame: it tells a binary
// payload (an ArrayBuffer, a typed array or a DataView as the call's arguments) apart before WebKit
// turns the message into plain values, where such arguments would arrive as an empty object. Such a
// call goes on as {cmd, bytesPayload: true}, which the native side refuses as a bytes payload. It defines
// nothing in the page; what it captures is taken before any script of the page runs.

#include <webkit2/webkit2.h>

#include <string>

namespace velka::platform::gtk {

// The script for the message handler named `channel_name`.
std::string channel_script(const std::string& channel_name);

void install_channel_script(WebKitUserContentManager* manager, const std::string& channel_name);

}  // namespace velka::platform::gtk
