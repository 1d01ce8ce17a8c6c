/*
 * Decides whether updates are on. The API base must parse with a non-empty host that, once
 * normalised, is neither loopback nor a reserved name. The embedded configuration text must also
 * contain none of the template's placeholder host or key strings.
 */
#include "update/updates_configured.hpp"

#include "formats/url.hpp"
#include "update/config_template.hpp"

#include <algorithm>
#include <string>

namespace velka::update {

namespace {

// Strips IPv6 brackets and trailing dots and lowercases ASCII, so "[::1]" becomes "::1" and
// "LOCALHOST." becomes "localhost" before the comparison.
std::string normalised_host(std::string_view host) {
    while (!host.empty() && (host.front() == '[' || host.front() == ']')) host.remove_prefix(1);
    while (!host.empty() && (host.back() == '[' || host.back() == ']')) host.remove_suffix(1);
    while (host.ends_with('.')) host.remove_suffix(1);
    std::string out(host);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

bool is_local_or_reserved(std::string_view host) {
    return host == "::1" || host == "localhost" || host == "127.0.0.1" || host.ends_with(".localhost") ||
           host.ends_with(".invalid");
}

bool contains(std::string_view text, std::string_view needle) {
    return text.find(needle) != std::string_view::npos;
}

}  // namespace

bool updates_configured(std::string_view api_base_text, std::string_view config_json_text) {
    const auto api_base = net::parse_url(api_base_text);
    if (!api_base || !api_base->has_host() || api_base->hostname().empty()) return false;
    if (is_local_or_reserved(normalised_host(api_base->hostname()))) return false;

    // A plain substring search; any one placeholder left anywhere in the text turns updates off.
    bool has_placeholder = contains(config_json_text, kTemplateUpdateHost);
    has_placeholder |= contains(config_json_text, kTemplateDemoHost);
    for (auto key : kTemplatePublicKeys) has_placeholder |= contains(config_json_text, key);
    return !has_placeholder;
}

}  // namespace velka::update
