/*
 * Hands a URI to GIO's default handler for its scheme after checking that it has no NUL byte and
 * has a scheme, turning a GError into failure text.
 */
#include "platform/linux/opener_linux.hpp"

#include <gio/gio.h>

namespace velka::platform {

Result<Ok, std::string> GioOpener::open(const std::string& uri) {
    if (uri.find('\0') != std::string::npos) return fail(std::string("URI contains a NUL byte"));
    if (!g_uri_peek_scheme(uri.c_str())) return fail(std::string("not a URI: no scheme"));
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
        std::string text = error ? error->message : "no handler";
        g_clear_error(&error);
        return fail(std::move(text));
    }
    return Ok{};
}

}  // namespace velka::platform
