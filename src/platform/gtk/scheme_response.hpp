#pragma once
// What the application's scheme answers for one request, decided without GTK so it can be tested.

#include "platform/gtk/framework_context.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velka::platform::gtk {

struct SchemeResponse {
    int status = 200;
    std::string content_type;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// A known file with its content type. Anything else, including any host other than the application's,
// is a plain 404. Every reply, the 404 included, carries the content security policy as a header.
SchemeResponse respond_to_request(const FrameworkContext& context, std::string_view uri,
                                  std::string_view path);

}  // namespace velka::platform::gtk
