#pragma once
// The parts of a parsed URL as the URL standard keeps them, and the parser that fills them. Used by Url;
// callers outside this module use net/url.hpp.

#include "core/result.hpp"
#include "formats/url_host.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::net {

struct UrlRecord {
    std::string scheme;  // lower-case, without ":"
    std::string username;
    std::string password;
    std::optional<Host> host;
    std::optional<std::uint16_t> port;  // never the scheme's default port
    // Either a list of segments or, for URLs such as "mailto:x", one opaque text.
    bool has_opaque_path = false;
    std::string opaque_path;
    std::vector<std::string> path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

bool is_special_scheme(std::string_view scheme);
std::optional<std::uint16_t> default_port(std::string_view scheme);

// The basic URL parser (no state override), relative to `base` when given.
Result<UrlRecord, std::string> parse_url_record(std::string_view input, const UrlRecord* base);

std::string serialize_path(const UrlRecord& url);
std::string serialize_url(const UrlRecord& url);

}  // namespace velka::net
