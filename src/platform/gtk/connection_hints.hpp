#pragma once
// The page may make no connection of its own. WebKit opens connections on a page's hints without any
// request the content security policy would see: a `<link rel=preconnect>` (in the page or in a frame)
// opens a TCP connection to its address at once, and a click on a link (in the same frame, or with
// target=_blank) has WebKit connect to the link's address while the view decides about the navigation,
// which it then refuses. Both hang on the one preconnect switch; DNS prefetching is the same kind of hint.
// All of them are switched off in the view's settings.

#include <webkit2/webkit2.h>

#include <array>
#include <string_view>

namespace velka::platform::gtk {

// WebKit's feature switches by identifier (WebKitGTK 2.50). One that a WebKit does not list has no such
// hint to switch off.
inline constexpr std::array<std::string_view, 3> kConnectionHints = {
    "LinkPreconnect",            // <link rel=preconnect>, and the connect a clicked link starts at once
    "LinkPreconnectEarlyHints",  // preconnect named by a 103 Early Hints answer
    "LinkDNSPrefetch",           // <link rel=dns-prefetch>
};

void switch_off_connection_hints(WebKitSettings* settings);

}  // namespace velka::platform::gtk
