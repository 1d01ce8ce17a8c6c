/*
 * Serves every request under the application's scheme by asking respond_to_request for a status,
 * type, headers and body, and turning that answer into a WebKit response. register_app_scheme
 * installs serve with the FrameworkContext as its user data and marks the scheme secure and
 * CORS-enabled. No destroy function is given, so the context must outlive the web context.
 */
#include "platform/gtk/app_scheme.hpp"

#include "platform/gtk/app_origin.hpp"
#include "platform/gtk/scheme_response.hpp"

#include <libsoup/soup.h>

#include <string>

namespace velka::platform::gtk {

namespace {

const char* reason_phrase(int status) {
    return status == 200 ? "OK" : "Not Found";
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto& context = *static_cast<const FrameworkContext*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const char* path = webkit_uri_scheme_request_get_path(request);
    SchemeResponse answer = respond_to_request(context, uri ? uri : "", path ? path : "");

    // The body moves to the heap and the GBytes owns it: the free function deletes it once the
    // stream and this function have both released the bytes, so the data stays valid for as long
    // as WebKit reads.
    auto* body = new std::string(std::move(answer.body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer text) { delete static_cast<std::string*>(text); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status),
                                          reason_phrase(answer.status));
    webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : answer.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Finishing hands the response to WebKit, so these calls drop only this function's own
    // references.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* web_context, const FrameworkContext& context) {
    const std::string scheme(kAppScheme);
    webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), serve,
                                           const_cast<FrameworkContext*>(&context), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace velka::platform::gtk
