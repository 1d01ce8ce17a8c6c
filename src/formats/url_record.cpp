/*
 * Turns a UrlRecord back into URL text, with helpers that tell special schemes and their default
 * ports. serialize_url writes the scheme, then the "//" authority only when a host is set, then
 * the path from serialize_path, and finally the query and fragment.
 */
#include "formats/url_record.hpp"

namespace velka::net {

bool is_special_scheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
           scheme == "file";
}

// "file" is special but has no default port, so it gets nothing, like any unknown scheme.
std::optional<std::uint16_t> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return std::nullopt;
}

std::string serialize_path(const UrlRecord& url) {
    // An opaque path is written as stored; otherwise each segment gets a leading "/", so {"a", ""}
    // gives "/a/" and an empty list gives "".
    if (url.has_opaque_path) return url.opaque_path;
    std::string out;
    for (const auto& segment : url.path) {
        out += '/';
        out += segment;
    }
    return out;
}

std::string serialize_url(const UrlRecord& url) {
    std::string out = url.scheme + ":";
    if (url.host) {
        out += "//";
        // A password without a username still writes the "@", as in ":pw@host".
        if (!url.username.empty() || !url.password.empty()) {
            out += url.username;
            if (!url.password.empty()) out += ":" + url.password;
            out += '@';
        }
        out += url.host->serialized;
        if (url.port) out += ":" + std::to_string(*url.port);
    }
    // Keeps "/.//x" from reading back as a URL whose host is "x".
    if (!url.host && !url.has_opaque_path && url.path.size() > 1 && url.path[0].empty()) out += "/.";
    out += serialize_path(url);
    if (url.query) out += "?" + *url.query;
    if (url.fragment) out += "#" + *url.fragment;
    return out;
}

}  // namespace velka::net
