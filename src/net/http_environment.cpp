/*
 * Turns environment variables into an HttpEnvironment through an injectable lookup:
 * process_environment reads the real process, and read_http_environment works on any source, so it
 * can be fed fixed values.
 */
#include "net/http_environment.hpp"

#include <cstdlib>
#include <initializer_list>

namespace velka::net {

namespace {

// The value of the first listed name that is set and non-empty. With http_proxy empty and
// HTTP_PROXY set, HTTP_PROXY wins; with none set, the text is empty.
std::string first_set(const EnvironmentLookup& lookup, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (auto value = lookup(name); value && !value->empty()) return *value;
    }
    return {};
}

}  // namespace

EnvironmentLookup process_environment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

HttpEnvironment read_http_environment(const EnvironmentLookup& lookup) {
    // Only presence is tested, so even an empty REQUEST_METHOD drops HTTP_PROXY.
    const bool cgi = lookup("REQUEST_METHOD").has_value();
    HttpEnvironment environment;
    environment.http_proxy = cgi ? first_set(lookup, {"http_proxy", "all_proxy", "ALL_PROXY"})
                                 : first_set(lookup, {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"});
    environment.https_proxy = first_set(lookup, {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"});
    environment.no_proxy = first_set(lookup, {"no_proxy", "NO_PROXY"});
    environment.ca_file = first_set(lookup, {"SSL_CERT_FILE"});
    environment.ca_dir = first_set(lookup, {"SSL_CERT_DIR"});
    return environment;
}

}  // namespace velka::net
