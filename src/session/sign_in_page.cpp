/*
 * Builds the sign-in page address and the device label that is sent with it. authorize_url chooses
 * the language path segment, and sign_in_page_url parses that address and appends the five query
 * pairs. device_label combines the build's system name with a host name that is read through the
 * injected environment lookup and then filtered.
 */
#include "session/sign_in_page.hpp"

#include "core/supported_locale.hpp"
#include "formats/lossy_utf8.hpp"
#include "formats/url.hpp"

#include <array>

namespace velka::session {
namespace {

constexpr std::string_view kLabelPrefix = "Лаунчер (";
// The system the label names: the build target's own.
#if defined(_WIN32)
constexpr std::string_view kSystemName = "Windows";
#else
constexpr std::string_view kSystemName = "Linux";
#endif
constexpr std::size_t kMaxHostCharacters = 32;

// The test is ASCII-only, so every byte of a multi-byte UTF-8 character fails it and is dropped on
// its own.
bool is_host_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// The first variable that is set and valid UTF-8, even when it is empty.
std::optional<std::string> host_name(const net::EnvironmentLookup& environment) {
    for (const char* variable : {"COMPUTERNAME", "HOSTNAME"}) {
        auto value = environment(variable);
        // A value that changes when converted to well-formed UTF-8 holds invalid bytes, so the
        // lookup falls through to HOSTNAME.
        if (value && net::to_well_formed_utf8(*value) == *value) return value;
    }
    return std::nullopt;
}

}  // namespace

std::string authorize_url(std::string_view web_base, std::optional<std::string_view> locale) {
    const auto language = supported_locale(locale);
    std::string url(web_base);
    // For example, "en" gives base + "/en/launcher/authorize", while "uk", no locale and an
    // unsupported one all go straight to base + "/launcher/authorize".
    if (language && *language != "uk") {
        url += "/";
        url += *language;
    }
    url += "/launcher/authorize";
    return url;
}

std::string device_label(const net::EnvironmentLookup& environment) {
    std::string host;
    if (const auto name = host_name(environment)) {
        for (char c : *name) {
            // The cap counts kept characters, not scanned ones. "my.pc-01" keeps "mypc-01", and a
            // 40-letter name keeps its first 32 letters.
            if (host.size() == kMaxHostCharacters) break;
            if (is_host_character(c)) host += c;
        }
    }
    std::string label(kLabelPrefix);
    label += kSystemName;
    // A host that filters down to nothing, such as an all-Cyrillic name or an empty variable,
    // leaves the label with the system name only and no comma.
    if (!host.empty()) {
        label += ", ";
        label += host;
    }
    label += ")";
    return label;
}

Result<std::string, std::string> sign_in_page_url(std::string_view web_base,
                                                  std::optional<std::string_view> locale,
                                                  const SignInPageQuery& query) {
    // The parse runs after the language segment has been added, so a base that does not parse
    // returns the parser's own error text.
    auto url = net::parse_url(authorize_url(web_base, locale));
    if (!url) return fail(std::move(url).error());
    const std::array<net::FormPair, 5> pairs = {{
        {"redirect_uri", query.redirect_uri},
        {"code_challenge", query.code_challenge},
        {"code_challenge_method", "S256"},
        {"state", query.state},
        {"device", query.device},
    }};
    // The pairs go in array order, and code_challenge_method is always the fixed "S256".
    url->append_search_params(pairs);
    return url->href();
}

}  // namespace velka::session
