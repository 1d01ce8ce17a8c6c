/*
 * Fills the placeholders of an update endpoint URL: each of four names is replaced in its {{name}}
 * form and in its %7B%7Bname%7D%7D form, with the build's version, OS and architecture and a
 * bundle type of "unknown".
 */
#include "update/endpoint_template.hpp"

#include "core/app_constants.hpp"

#include <array>
#include <utility>

namespace velka::update {

namespace {

void replace_all(std::string& text, std::string_view placeholder, std::string_view value) {
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

}  // namespace

EndpointValues build_endpoint_values() {
    return {app::kVersion, app::kOsName, app::kArch, "unknown"};
}

std::string fill_endpoint_template(std::string_view endpoint, const EndpointValues& values) {
    const std::array<std::pair<std::string_view, std::string_view>, 4> fields = {{
        {"current_version", values.current_version},
        {"target", values.target},
        {"arch", values.arch},
        {"bundle_type", values.bundle_type},
    }};
    std::string text(endpoint);
    for (const auto& [name, value] : fields) {
        replace_all(text, "{{" + std::string(name) + "}}", value);
        // Only the uppercase hex form is matched; %7b%7b stays as it is.
        replace_all(text, "%7B%7B" + std::string(name) + "%7D%7D", value);
    }
    return text;
}

}  // namespace velka::update
