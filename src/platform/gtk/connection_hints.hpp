#pragma once
// The page may make no connection of its own. WebKit opens connections on a page's hints without any
// request the content security policy would see: a `<link rel=preconnect>` (in the page or in a frame)
// opens a TCP connection to its address at once, and a click on a link (in the same frame, or with
// target=_blank) has WebKit connect to the link's address while the view decides about the navigation,
// which it then refuses. Both hang on the one preconnect switch; DNS prefetching is the same kind of hint.
// All of them are switched off in the view's settings.

#include <webkit2/webkit2.h>

namespace velka::platform::gtk {

void switch_off_connection_hints(WebKitSettings* settings);

}  // namespace velka::platform::gtk
