#include "platform/gtk/scheme_response.hpp"

#include "platform/gtk/app_origin.hpp"

namespace velka::platform::gtk {

namespace {

SchemeResponse answer(const FrameworkContext& context, SchemeResponse response) {
    // Every reply carries the policy, not only the page: any reply of this origin can become a document
    // (a frame of a missing path or of the style sheet is same-origin with the page), and a document
    // without the policy could run eval and connect anywhere with the page's own access to the channel.
    if (!context.content_security_policy.empty())
        response.headers.emplace_back("Content-Security-Policy", context.content_security_policy);
    return response;
}

SchemeResponse not_found(const FrameworkContext& context) {
    return answer(context, {404, "text/plain", {}, "Not Found"});
}

}  // namespace

SchemeResponse respond_to_request(const FrameworkContext& context, std::string_view uri,
                                  std::string_view path) {
    if (!is_app_uri(uri) || !context.files) return not_found(context);
    std::optional<ServedFile> file = context.files(path);
    if (!file) return not_found(context);
    return answer(context, {200, std::move(file->content_type), {}, std::move(file->body)});
}

}  // namespace velka::platform::gtk
