/*
 * Checks a caller's request before libcurl sees it, in this order: the method, then each header's
 * name and value, then the body's content type, then the URL. The first failed check is returned
 * as a building_request TransportError, so a bad method is reported even when the URL is bad too.
 */
#include "net/http_request.hpp"

#include "net/curl_global.hpp"

#include <curl/curl.h>

#include <memory>

namespace velka::net {

namespace {

// RFC 9110 token characters: method and header names.
bool is_token_char(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&':
        case '\'':
        case '*':
        case '+':
        case '-':
        case '.':
        case '^':
        case '_':
        case '`':
        case '|':
        case '~':
            return true;
        default:
            return false;
    }
}

// An empty text is no token, so an empty method or header name is refused.
bool is_token(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!is_token_char(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Field values may hold visible characters, spaces, tabs and bytes above 0x7F; never other controls.
bool is_field_value(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Tab is the only control let through; DEL is refused as well, while bytes above 0x7F
        // pass.
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
    }
    return true;
}

bool is_visible_ascii(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Space counts as not visible, so a URL with a raw space is refused before libcurl parses
        // it.
        if (byte <= 0x20 || byte >= 0x7F) return false;
    }
    return true;
}

TransportError refuse(std::string detail) {
    return {TransportErrorKind::building_request, std::move(detail)};
}

struct CurlUrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlFree {
    void operator()(char* text) const { curl_free(text); }
};

Result<UrlScheme, TransportError> check_url(const std::string& url) {
    if (!is_visible_ascii(url)) return fail(refuse("the URL holds a character outside visible ASCII"));
    // libcurl's global setup must have succeeded before its URL API is used.
    if (!init_curl_once()) return fail(refuse("libcurl is not available"));
    const std::unique_ptr<CURLU, CurlUrlFree> parsed(curl_url());
    if (!parsed) return fail(refuse("no memory for the URL"));
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return fail(refuse("malformed URL"));
    // Only whether the URL has a host matters, so the text is freed at once.
    char* raw_host = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &raw_host, 0) != CURLUE_OK)
        return fail(refuse("URL without host"));
    curl_free(raw_host);
    char* raw_scheme = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &raw_scheme, 0) != CURLUE_OK) {
        return fail(refuse("URL without scheme"));
    }
    // libcurl gives the scheme in lower case.
    const std::unique_ptr<char, CurlFree> scheme(raw_scheme);
    const std::string_view name(scheme.get());
    if (name == "http") return UrlScheme::http;
    if (name == "https") return UrlScheme::https;
    return fail(refuse("not an http or https URL"));
}

}  // namespace

Result<UrlScheme, TransportError> check_request(const HttpRequest& request) {
    if (!is_token(request.method)) return fail(refuse("invalid method"));
    for (const auto& header : request.headers) {
        if (!is_token(header.name)) return fail(refuse("invalid header name"));
        if (!is_field_value(header.value)) return fail(refuse("invalid value of header " + header.name));
    }
    // The content type is sent as a header, so it is held to the rule for header values.
    if (request.body && !is_field_value(request.body->content_type))
        return fail(refuse("invalid content type"));
    // The URL is checked last, so only a request whose other parts passed reaches libcurl's
    // parser.
    return check_url(request.url);
}

}  // namespace velka::net
