#pragma once
// The variables of the process environment that the HTTP client honours: the standard proxy variables
// and the certificate-store variables. libcurl itself reads only some of them (lower-case http_proxy, and
// with OpenSSL neither SSL_CERT_FILE nor SSL_CERT_DIR), so the client reads them all here and hands
// libcurl the outcome explicitly.

#include <functional>
#include <optional>
#include <string>

namespace velka::net {

// Looks one variable up; nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The real process environment.
EnvironmentLookup process_environment();

struct HttpEnvironment {
    // Empty texts mean "none".
    std::string http_proxy;   // for http:// URLs
    std::string https_proxy;  // for https:// URLs
    std::string no_proxy;     // hosts reached directly, in libcurl's NOPROXY form (same as the variable)
    std::string ca_file;      // trusted roots instead of the system's (SSL_CERT_FILE)
    std::string ca_dir;       // a hashed folder of further trusted roots (SSL_CERT_DIR)
};

// Lower case wins over upper case, as with libcurl; ALL_PROXY serves a scheme without its own variable.
// Empty variables count as unset. Upper-case HTTP_PROXY is ignored when REQUEST_METHOD is set: in a CGI
// context it comes from the request's "Proxy:" header ("httpoxy"), not from the user.
HttpEnvironment read_http_environment(const EnvironmentLookup& lookup);

}  // namespace velka::net
