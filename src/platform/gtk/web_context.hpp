#pragma once
// The web context all windows share: its own data folders (local storage survives restarts), the
// application's scheme, and the user's preferred languages.

#include "platform/gtk/framework_context.hpp"

#include <webkit2/webkit2.h>

namespace velka::platform::gtk {

// Full reference; `context` must outlive it.
WebKitWebContext* create_web_context(const FrameworkContext& context);

}  // namespace velka::platform::gtk
