#include "platform/gtk/scheme_response.hpp"

#include "platform/gtk/app_origin.hpp"

namespace velka::platform::gtk {

namespace {

SchemeResponse not_found() {
    return {404, "text/plain", {}, "Not Found"};
}

bool is_html(std::string_view content_type) {
    return content_type.substr(0, content_type.find(';')) == "text/html";
}

}  // namespace

SchemeResponse respond_to_request(const FrameworkContext& context, std::string_view uri,
                                  std::string_view path) {
    if (!is_app_uri(uri) || !context.files) return not_found();
    std::optional<ServedFile> file = context.files(path);
    if (!file) return not_found();
    SchemeResponse response{200, std::move(file->content_type), {}, std::move(file->body)};
    if (is_html(response.content_type) && !context.content_security_policy.empty()) {
        response.headers.emplace_back("Content-Security-Policy", context.content_security_policy);
    }
    return response;
}

}  // namespace velka::platform::gtk
