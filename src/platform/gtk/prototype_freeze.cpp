/*
 * Adds the prototype-freezing user script to a content manager, which takes its own reference, so
 * this function's reference is released right after adding.
 */
#include "platform/gtk/prototype_freeze.hpp"

namespace velka::platform::gtk {

void install_prototype_freeze(WebKitUserContentManager* manager) {
    WebKitUserScript* script =
        webkit_user_script_new(kPrototypeFreezeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

}  // namespace velka::platform::gtk
