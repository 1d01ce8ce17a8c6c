/*
 * Configures a libcurl easy handle from an HttpRequest and reads libcurl's results back.
 * set_request_options runs every setopt through one lambda that stops at the first failure. It
 * then builds the header list with append. is_idempotent keeps requests that must go out once off
 * pooled connections. announced_length, classify and trim_header_text are pure helpers for the
 * reply: the body size the head promises, the kind of a failure, and header text without blanks.
 */
#include "net/curl_request_options.hpp"

#include "core/ascii_case.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace velka::net {

bool append(Slist& list, const std::string& line) {
    // curl_slist_append returns the new head on success and leaves the list as it was on failure,
    // so ownership moves only after success.
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) return false;
    // Release before reset: reset alone would free the old nodes, which now belong to grown.
    static_cast<void>(list.release());
    list.reset(grown);
    return true;
}

bool is_idempotent(std::string_view method) {
    return method == "GET" || method == "HEAD" || method == "PUT" || method == "DELETE";
}

CURLcode set_request_options(CURL* easy, const HttpRequest& request, UrlScheme scheme,
                             const HttpEngineSettings& settings, curl_slist* connect_to,
                             std::chrono::milliseconds timeout, Slist& headers) {
    CURLcode result = CURLE_OK;
    // Only the first failing option's code is kept; later calls are skipped, so the returned code
    // names the option that failed.
    const auto set = [&](CURLoption option, auto value) {
        if (result == CURLE_OK) result = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Giving up a request whose name is still being looked up must not wait for the lookup: libcurl
    // runs on the runtime's workers. Its resolver thread then finishes and cleans up on its own.
    set(CURLOPT_QUICK_EXIT, 1L);
#endif
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_USERAGENT, settings.user_agent.c_str());
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    set(CURLOPT_MAXAGE_CONN, static_cast<long>(settings.idle_connection_lifetime.count()));
    set(CURLOPT_TCP_KEEPALIVE, 1L);
    set(CURLOPT_TCP_KEEPIDLE, static_cast<long>(settings.keepalive_idle.count()));
    if (settings.connect_timeout.count() > 0)
        set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
    // Both low-speed values must be positive; either one at zero leaves low-speed aborts off.
    if (settings.low_speed_bytes_per_second > 0 && settings.low_speed_period.count() > 0) {
        set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(settings.low_speed_bytes_per_second));
        set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.low_speed_period.count()));
    }
    set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    const HttpEnvironment& environment = settings.environment;
    if (!environment.ca_file.empty()) set(CURLOPT_CAINFO, environment.ca_file.c_str());
    if (!environment.ca_dir.empty()) set(CURLOPT_CAPATH, environment.ca_dir.c_str());
    // Always explicit, so that libcurl never consults the environment on its own: an empty proxy
    // means none.
    const std::string& proxy = scheme == UrlScheme::https ? environment.https_proxy : environment.http_proxy;
    set(CURLOPT_PROXY, proxy.c_str());
    set(CURLOPT_NOPROXY, environment.no_proxy.c_str());
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // libcurl keeps this pointer, not a copy, so the caller's list must outlive the transfer.
    if (connect_to != nullptr) set(CURLOPT_CONNECT_TO, connect_to);
    // A request that must go out only once never takes a pooled connection: a fresh one cannot have been
    // closed by the server while it sat idle, so such a request does not fail for that, and libcurl
    // repeats only requests sent on reused connections.
    if (!is_idempotent(request.method)) set(CURLOPT_FRESH_CONNECT, 1L);

    // A body goes out with an explicit size, so its bytes may contain zeros. A POST without a body
    // is sent with an empty body of length zero.
    if (request.body) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->bytes.size()));
        set(CURLOPT_POSTFIELDS, request.body->bytes.data());
        // A body with another method, PUT for instance, keeps libcurl's upload path but sends its
        // own verb.
        if (request.method != "POST") set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    } else if (request.method == "GET") {
        set(CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else if (request.method == "POST") {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
        set(CURLOPT_POSTFIELDS, "");
    } else {
        set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    // The header list is built only once every option was accepted.
    if (result != CURLE_OK) return result;

    bool listed = true;
    // listed short-circuits: after the first failed append no more are tried. For name X-A, an
    // empty value sends "X-A;" and a value of 1 sends "X-A: 1".
    for (const auto& header : request.headers) {
        // "Name;" is libcurl's way to send a header with an empty value ("Name:" would remove it).
        listed = listed && append(headers, header.value.empty() ? header.name + ";"
                                                                : header.name + ": " + header.value);
    }
    const bool posts = request.body || request.method == "POST";
    if (posts) {
        // libcurl would otherwise add its own form type and an "Expect: 100-continue" for large bodies.
        const bool typed = request.body && !request.body->content_type.empty();
        // A body without a type sends a bare "Content-Type:", which removes libcurl's own type
        // instead of naming one.
        listed = listed && append(headers, typed ? "Content-Type: " + request.body->content_type
                                                 : std::string("Content-Type:"));
        listed = listed && append(headers, "Expect:");
    }
    if (!listed) return CURLE_OUT_OF_MEMORY;
    // With no lines at all the option is left unset.
    if (headers) set(CURLOPT_HTTPHEADER, headers.get());
    return result;
}

std::optional<std::uint64_t> announced_length(std::string_view method, std::uint16_t status,
                                              const std::vector<HttpHeader>& headers) {
    // These replies carry no body whatever the head says, so their length is zero.
    if (method == "HEAD" || status == 204 || status == 304) return 0;
    std::optional<std::uint64_t> length;
    for (const auto& header : headers) {
        // A transfer coding makes any Content-Length meaningless, so it wins even over one seen
        // earlier.
        if (ascii::equals_ignoring_case(header.name, "transfer-encoding")) return std::nullopt;
        if (!ascii::equals_ignoring_case(header.name, "content-length")) continue;
        std::uint64_t value = 0;
        const char* first = header.value.data();
        const char* last = first + header.value.size();
        const auto [end, error] = std::from_chars(first, last, value);
        // Empty, signed or partly numeric values are rejected: "12 " fails because end stops
        // before the blank, and "+5" fails at once.
        if (first == last || error != std::errc{} || end != last) return std::nullopt;
        // Repeated Content-Length headers must agree: 10 and 10 give 10, while 10 and 11 give
        // none.
        if (length && *length != value) return std::nullopt;
        length = value;
    }
    // No Content-Length at all also gives none.
    return length;
}

TransportError classify(CURLcode code, bool head_received, const char* detail) {
    // The fallback kind depends on progress: a failure after the head arrived lies in the body,
    // one before it lies in sending.
    TransportErrorKind kind =
        head_received ? TransportErrorKind::reading_body : TransportErrorKind::sending_request;
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_NOT_BUILT_IN:
            kind = TransportErrorKind::building_request;
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            kind = TransportErrorKind::following_redirect;
            break;
        case CURLE_HTTP_RETURNED_ERROR:
            kind = TransportErrorKind::error_status;
            break;
        case CURLE_BAD_CONTENT_ENCODING:
            kind = TransportErrorKind::decoding_body;
            break;
        default:
            break;
    }
    // The error buffer's text is preferred; when it is null or empty, the generic text for the
    // code is used.
    std::string text = detail != nullptr && detail[0] != '\0' ? detail : curl_easy_strerror(code);
    // Only CURLE_OPERATION_TIMEDOUT sets the timed-out flag, whatever kind was chosen.
    return {kind, std::move(text), code == CURLE_OPERATION_TIMEDOUT};
}

std::string_view trim_header_text(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The front loses only spaces and tabs, the back also CR and LF: "  text/html\r\n" becomes
    // "text/html".
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace velka::net
