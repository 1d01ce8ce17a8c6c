#pragma once
// What a request of the HTTP client sets on its libcurl easy handle, and how libcurl's outcome and the
// reply's head are read back: the parts of the client that do not depend on how transfers are driven.

#include "net/http_environment.hpp"
#include "net/http_request.hpp"
#include "net/transport_error.hpp"

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::net {

struct HttpEngineSettings {
    std::string user_agent;
    std::chrono::milliseconds total_timeout;
    std::chrono::seconds idle_connection_lifetime;
    std::chrono::seconds keepalive_idle;
    HttpEnvironment environment;
    std::vector<std::string> connect_to;  // libcurl CONNECT_TO entries
    // Zero: libcurl's defaults (no limit of their own).
    std::chrono::milliseconds connect_timeout{0};
    std::size_t low_speed_bytes_per_second = 0;
    std::chrono::seconds low_speed_period{0};
};

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

// Appends a copy of line; false when out of memory (the list stays as it was).
bool append(Slist& list, const std::string& line);

// GET, HEAD, PUT and DELETE: sending one twice has the effect of sending it once. A request that went out
// on a pooled connection which then closed before the first byte of the reply (the server may have read
// it, and acted on it, before it closed) goes out once more on a fresh connection only when its method
// is one of these; any other request goes out once.
bool is_idempotent(std::string_view method);

// Sets everything the request asks for on a fresh (or reset) easy handle: method, body, headers (kept
// alive in `headers`), the client's settings and the time-out. The callbacks are the caller's to set.
CURLcode set_request_options(CURL* easy, const HttpRequest& request, UrlScheme scheme,
                             const HttpEngineSettings& settings, curl_slist* connect_to,
                             std::chrono::milliseconds timeout, Slist& headers);

// The body length the head announces exactly, when it does.
std::optional<std::uint64_t> announced_length(std::string_view method, std::uint16_t status,
                                              const std::vector<HttpHeader>& headers);

// libcurl's failure as the client reports it; detail is libcurl's error buffer (may be empty).
TransportError classify(CURLcode code, bool head_received, const char* detail);

// Header lines without surrounding blanks and line ends.
std::string_view trim_header_text(std::string_view text);

}  // namespace velka::net
