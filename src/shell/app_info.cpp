/*
 * Builds the JSON the interface shows about this build: version, OS, architecture, the compiled
 * API and web base texts, and the configuration error and its detail. app_info feeds make_app_info
 * with the net module's values, and make_app_info takes them as plain inputs.
 */
#include "shell/app_info.hpp"

#include "core/app_constants.hpp"
#include "net/service_origins.hpp"

namespace velka::shell {

namespace {

// An absent text becomes JSON null rather than a missing key, so both config keys are always
// present.
nlohmann::ordered_json text_or_null(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json make_app_info(std::string_view api_base_text, std::string_view web_base_text,
                                     const std::optional<CommandError>& config_error,
                                     const std::optional<std::string>& config_detail) {
    nlohmann::ordered_json info = nlohmann::ordered_json::object();
    info["version"] = app::kVersion;
    info["os"] = app::kOsName;
    info["arch"] = app::kArch;
    // The texts as compiled, not normalised: the interface shows what the build was given.
    info["apiUrl"] = api_base_text;
    info["webUrl"] = web_base_text;
    // Only the error's message goes out, not its code.
    info["configError"] =
        text_or_null(config_error ? std::optional<std::string>(config_error->message()) : std::nullopt);
    info["configDetail"] = text_or_null(config_detail);
    return info;
}

nlohmann::ordered_json app_info() {
    return make_app_info(net::api_base_text(), net::web_base_text(), net::config_error(),
                         net::service_origins());
}

}  // namespace velka::shell
