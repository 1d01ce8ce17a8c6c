#pragma once
// The address of the platform's sign-in page for this launcher: the page for the interface's language,
// with the PKCE challenge, the state, the loopback redirect and a label of this computer in its query.

#include "core/result.hpp"
#include "net/http_environment.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velka::session {

// The web base followed by "/launcher/authorize", with "/en" or "/es" before it for those languages;
// "uk", no locale and anything unsupported give the page without a language segment.
std::string authorize_url(std::string_view web_base, std::optional<std::string_view> locale);

// "Лаунчер (<OS>, <host>)" or "Лаунчер (<OS>)": the host from COMPUTERNAME, else HOSTNAME, keeping
// only ASCII letters, digits and "-", at most 32 of them.
std::string device_label(const net::EnvironmentLookup& environment);

struct SignInPageQuery {
    std::string redirect_uri;
    std::string code_challenge;
    std::string state;
    std::string device;
};

// authorize_url with the five query pairs appended in their fixed order; an error text when the page
// base does not parse as a URL.
Result<std::string, std::string> sign_in_page_url(std::string_view web_base,
                                                  std::optional<std::string_view> locale,
                                                  const SignInPageQuery& query);

}  // namespace velka::session
