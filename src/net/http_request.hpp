#pragma once
// What a caller hands to the HTTP client, and the checks it must pass before anything is sent.

#include "core/result.hpp"
#include "net/transport_error.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::net {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpBody {
    std::string content_type;  // sent as Content-Type; empty sends none
    std::string bytes;

    static HttpBody json(std::string text) { return {"application/json", std::move(text)}; }
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // absolute http or https URL
    // Sent as given after the client's own (User-Agent, Accept: */*); a header of the same name replaces
    // the client's. An empty value is sent as an empty header.
    std::vector<HttpHeader> headers;
    std::optional<HttpBody> body;  // sent whatever the method
    // An end of the caller's own; the earlier of it and the client's total time-out ends the request.
    std::optional<std::chrono::steady_clock::time_point> deadline;
};

enum class UrlScheme { http, https };

// The URL's scheme when the request can go out as it is, else a building_request failure: a method that
// is no HTTP token, a URL that is not an absolute http(s) URL of visible ASCII, or a header name or value
// that would change the request's framing (libcurl sends control characters such as CR, LF or NUL as
// they are).
Result<UrlScheme, TransportError> check_request(const HttpRequest& request);

}  // namespace velka::net
