#pragma once
// Freezes the page's base object prototype before any script of the page runs, so that no script can
// add or change what every object inherits. Injected at document start, into the top frame only; it
// defines nothing in the page.

#include <webkit2/webkit2.h>

namespace velka::platform::gtk {

inline constexpr const char* kPrototypeFreezeScript = "Object.freeze(Object.prototype);";

void install_prototype_freeze(WebKitUserContentManager* manager);

}  // namespace velka::platform::gtk
