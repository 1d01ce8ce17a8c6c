#pragma once
// Registers the application's scheme on a web context: every request is answered from the context's
// files (see scheme_response.hpp). The scheme is secure (a secure context for the page) and CORS-enabled
// (module scripts and style sheets with the crossorigin attribute load from it).

#include "platform/gtk/framework_context.hpp"

#include <webkit2/webkit2.h>

namespace velka::platform::gtk {

// `context` must outlive `web_context`'s use of the scheme.
void register_app_scheme(WebKitWebContext* web_context, const FrameworkContext& context);

}  // namespace velka::platform::gtk
