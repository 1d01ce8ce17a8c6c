/*
 * Builds the channel's page script and registers it. channel_script splices the channel name into
 * a JavaScript template made of raw strings; install_channel_script adds it to a view's content
 * manager, for the top frame only, to run at document start.
 */
#include "platform/gtk/channel_script.hpp"

namespace velka::platform::gtk {

// channel_name goes into a JavaScript string literal unescaped, so it must hold no double quote or
// backslash; with "ipc" the script reads handlers["ipc"]. The replacement postMessage is defined
// on the handler's prototype as non-writable and non-configurable, so the page cannot swap it
// back.
std::string channel_script(const std::string& channel_name) {
    // Function.prototype.call and the globals could be replaced by the page later; everything the wrapper
    // uses is captured now.
    return R"JS((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers[")JS" +
           channel_name + R"JS("];
  if (!handler) return;
  const prototype = Object.getPrototypeOf(handler);
  const post = prototype.postMessage;
  const apply = Reflect.apply;
  const isView = ArrayBuffer.isView;
  const Buffer = ArrayBuffer;
  const Shared = typeof SharedArrayBuffer === 'function' ? SharedArrayBuffer : ArrayBuffer;
  const isBytes = (value) => value instanceof Buffer || value instanceof Shared || isView(value);
  const postMessage = function postMessage(message) {
    if (message !== null && typeof message === 'object' && isBytes(message.args)) {
      message = { cmd: message.cmd, bytesPayload: true };
    }
    return apply(post, this, [message]);
  };
  Object.defineProperty(prototype, 'postMessage', { value: postMessage, writable: false, enumerable: true, configurable: false });
})();)JS";
}

void install_channel_script(WebKitUserContentManager* manager, const std::string& channel_name) {
    WebKitUserScript* script =
        webkit_user_script_new(channel_script(channel_name).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    // The manager keeps its own reference to the script, so the reference from
    // webkit_user_script_new is released right after.
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

}  // namespace velka::platform::gtk
