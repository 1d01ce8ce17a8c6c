/*
 * Checks a method and a path with an optional query against two fixed route tables before any
 * request is made. check_api_request checks the method, the total length, the path grammar and the
 * query grammar, and picks the table by path. A path listed in kExactRoutes must match one of its
 * rows exactly. Any other path must fall under a kPrefixRoutes row for the same method. Of the
 * exact paths only /v1/news may carry a query, while any prefix route may.
 */
#include "formats/api_routes.hpp"

#include <algorithm>
#include <array>

namespace velka::session {
namespace {

// One allowed pair of method and path; both are views of literals, so the tables can be constexpr.
struct Route {
    std::string_view method;
    std::string_view path;
};

// The path must be the row's path.
constexpr std::array<Route, 6> kExactRoutes = {{
    {"GET", "/v1/me"},
    {"PATCH", "/v1/me"},
    {"GET", "/v1/news"},
    {"GET", "/v1/me/news/unread"},
    {"POST", "/v1/me/news/seen"},
    {"GET", "/v1/platform"},
}};

// The path must be the row's path, or the row's path followed by "/" and more.
constexpr std::array<Route, 13> kPrefixRoutes = {{
    {"GET", "/v1/me/favorites"},
    {"PUT", "/v1/me/favorites"},
    {"DELETE", "/v1/me/favorites"},
    {"GET", "/v1/me/orders"},
    {"GET", "/v1/me/entitlements"},
    {"GET", "/v1/me/launches"},
    {"POST", "/v1/me/launches"},
    {"GET", "/v1/servers"},
    {"GET", "/v1/products"},
    {"GET", "/v1/cart"},
    {"PUT", "/v1/cart/items"},
    {"DELETE", "/v1/cart/items"},
    {"POST", "/v1/checkout"},
}};

// The one exact route that takes a query.
constexpr std::string_view kQueryableExactPath = "/v1/news";

// A method outside this list is refused with bad_method before the path is looked at.
constexpr std::array<std::string_view, 5> kMethods = {"GET", "PUT", "POST", "PATCH", "DELETE"};

bool is_ascii_alnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool is_path_char(char c) {
    return is_ascii_alnum(c) || std::string_view("/-_.~").find(c) != std::string_view::npos;
}

bool is_query_char(char c) {
    return is_ascii_alnum(c) || std::string_view("-_.~%+=&!'()*:,").find(c) != std::string_view::npos;
}

// "/v1/" and more; only path characters; no empty, "." or ".." segment after the leading "/".
bool is_valid_path(std::string_view path) {
    // A bare "/v1/" passes this test but then has an empty segment and is refused below.
    if (path.size() < 4 || !path.starts_with("/v1/")) return false;
    if (!std::all_of(path.begin(), path.end(), is_path_char)) return false;
    // Dropping the leading '/' makes the first segment "v1", and each later '/' opens a new
    // segment. So "//", a trailing '/' and "/v1/me/../x" are all refused.
    std::string_view rest = path.substr(1);
    for (;;) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        rest.remove_prefix(slash + 1);
    }
}

// Query characters only, and every "%" starts a two-digit hexadecimal escape.
bool is_valid_query(std::string_view query) {
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (!is_query_char(query[i])) return false;
        if (query[i] == '%') {
            // Both digits must lie inside the query, so "%4" or a lone "%" at the end is refused;
            // e.g. "q=a%2Cb" passes.
            if (i + 2 >= query.size()) return false;
            if (!is_hex_digit(query[i + 1]) || !is_hex_digit(query[i + 2])) return false;
        }
    }
    return true;
}

bool is_exact_path(std::string_view path) {
    return std::any_of(kExactRoutes.begin(), kExactRoutes.end(),
                       [&](const Route& r) { return r.path == path; });
}

// The character after the row's path must be '/', so GET "/v1/cartography" does not fall under
// "/v1/cart" while GET "/v1/cart/abc" does.
bool matches_prefix_route(std::string_view method, std::string_view path) {
    return std::any_of(kPrefixRoutes.begin(), kPrefixRoutes.end(), [&](const Route& r) {
        if (r.method != method) return false;
        return path == r.path ||
               (path.starts_with(r.path) && path.size() > r.path.size() && path[r.path.size()] == '/');
    });
}

}  // namespace

bool is_exact_route(std::string_view method, std::string_view path) {
    return std::any_of(kExactRoutes.begin(), kExactRoutes.end(),
                       [&](const Route& r) { return r.method == method && r.path == path; });
}

std::optional<CommandError> check_api_request(std::string_view method, std::string_view path_and_query) {
    if (std::find(kMethods.begin(), kMethods.end(), method) == kMethods.end()) return errors::bad_method();
    // The length covers path and query together and is checked before the split.
    if (path_and_query.size() > kMaxApiPathBytes) return errors::bad_path_request();

    // Only the first '?' splits; a later '?' stays in the query and fails is_query_char.
    const auto mark = path_and_query.find('?');
    const std::string_view path = path_and_query.substr(0, mark);
    const bool has_query = mark != std::string_view::npos;
    const std::string_view query = has_query ? path_and_query.substr(mark + 1) : std::string_view{};

    if (!is_valid_path(path)) return errors::bad_path_request();
    // A path in the exact table is decided by that table alone; e.g. DELETE /v1/me is refused as
    // bad_path, although /v1/me is a known path.
    if (is_exact_path(path)) {
        if (!is_exact_route(method, path)) return errors::bad_path_request();
        if (has_query && path != kQueryableExactPath) return errors::bad_path_request();
    } else if (!matches_prefix_route(method, path)) {
        return errors::bad_path_request();
    }
    // A bare '?' with nothing after it passes wherever the route allows a query at all.
    if (has_query && !query.empty() && !is_valid_query(query)) return errors::bad_path_request();
    return std::nullopt;
}

}  // namespace velka::session
