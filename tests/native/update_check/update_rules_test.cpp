/*
 * Checks the rules that decide whether this build has an update channel and which URLs it will
 * use. updates_configured needs a public API host and a configuration free of template
 * placeholders. is_allowed_update_url keeps download links inside the update host's artifact
 * folder, and fill_endpoint_template fills the endpoint placeholders.
 */
#include "update/config_template.hpp"
#include "update/endpoint_template.hpp"
#include "update/update_url_rule.hpp"
#include "update/updates_configured.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka::update {
namespace {

// The configuration has a real endpoint and public key and no placeholder, so each case in the
// next test turns on the API base alone.
const std::string kCleanConfig =
    R"({"plugins":{"updater":{"endpoints":["https://updates.kelu-velka.gg/velka-launcher/latest.json"],)"
    R"("pubkey":"dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQzlENkU4OEM5RjBEQTBFRQo="}}})";

// Hosts that count as not public: localhost in any letter case, with or without a trailing dot,
// and any subdomain of it; loopback addresses; and names under invalid, with or without a trailing
// dot. Input that is not a URL, or a mailto address, is also refused. A public host is accepted
// with or without a port and a trailing slash.
TEST(UpdatesConfigured, OnlyAPublicApiHostMakesAnUpdateChannel) {
    struct Case {
        std::string api_base;
        bool configured;
    };
    const std::vector<Case> cases = {
        {"https://kelu-velka.gg", true},
        {"https://kelu-velka.gg:8443/", true},
        {"https://localhost", false},
        {"https://LOCALHOST:5000", false},
        {"https://localhost.", false},
        {"http://127.0.0.1:47611", false},
        {"https://[::1]", false},
        {"https://api.localhost", false},
        {"https://api.Dev.LOCALHOST", false},
        {"https://kelu-velka.invalid", false},
        {"https://KELU-VELKA.INVALID.", false},
        {"https://.invalid", false},
        {"not a URL", false},
        {"mailto:team@kelu-velka.gg", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(updates_configured(c.api_base, kCleanConfig), c.configured) << c.api_base;
    }
}

// The placeholder list is both template hosts plus every template public key, each appended to the
// clean configuration in turn.
TEST(UpdatesConfigured, AnyTemplatePlaceholderLeftInTheConfigurationMeansNoChannel) {
    std::vector<std::string_view> placeholders = {kTemplateUpdateHost, kTemplateDemoHost};
    placeholders.insert(placeholders.end(), kTemplatePublicKeys.begin(), kTemplatePublicKeys.end());
    for (auto placeholder : placeholders) {
        const std::string config = kCleanConfig + "\n\"x\":\"" + std::string(placeholder) + "\"";
        EXPECT_FALSE(updates_configured("https://kelu-velka.gg", config)) << placeholder;
    }
}

// An allowed link uses https, the exact update host in any letter case, no port or port 443, no
// user info, and a path inside the artifacts folder (subfolders included). A link is refused for
// another scheme, host or port, a subdomain or trailing dot, or any credentials, even empty ones.
// A query or fragment, even an empty one, is refused too. So is a path leaving the folder through
// .. (plain or percent-encoded), the folder itself, a lookalike folder name, or a folder differing
// in case.
TEST(UpdateUrlRule, DownloadLinksMustStayInTheUpdateHostsArtifactFolder) {
    const std::string host = "updates.kelu-velka.gg";
    struct Case {
        std::string url;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"https://updates.kelu-velka.gg/velka-launcher/artifacts/KELU-Velka_0.1.4_x64-setup.exe", true},
        {"https://updates.kelu-velka.gg:443/velka-launcher/artifacts/setup.exe", true},
        {"https://UPDATES.Kelu-Velka.GG/velka-launcher/artifacts/setup.exe", true},
        {"https://updates.kelu-velka.gg/velka-launcher/artifacts/0.1.4/setup.exe", true},
        {"http://updates.kelu-velka.gg/velka-launcher/artifacts/setup.exe", false},
        {"https://kelu-velka.gg/velka-launcher/artifacts/setup.exe", false},
        {"https://cdn.updates.kelu-velka.gg/velka-launcher/artifacts/setup.exe", false},
        {"https://updates.kelu-velka.gg./velka-launcher/artifacts/setup.exe", false},
        {"https://updates.kelu-velka.gg:8443/velka-launcher/artifacts/setup.exe", false},
        {"https://user@updates.kelu-velka.gg/velka-launcher/artifacts/setup.exe", false},
        {"https://:pw@updates.kelu-velka.gg/velka-launcher/artifacts/setup.exe", false},
        {"https://updates.kelu-velka.gg/velka-launcher/artifacts/setup.exe?x=1", false},
        {"https://updates.kelu-velka.gg/velka-launcher/artifacts/setup.exe?", false},
        {"https://updates.kelu-velka.gg/velka-launcher/artifacts/setup.exe#", false},
        {"https://updates.kelu-velka.gg/velka-launcher/artifacts/setup.exe#top", false},
        {"https://updates.kelu-velka.gg/velka-launcher/latest.json", false},
        {"https://updates.kelu-velka.gg/velka-launcher/artifacts/../latest.json", false},
        {"https://updates.kelu-velka.gg/velka-launcher/artifacts/%2e%2E/latest.json", false},
        {"https://updates.kelu-velka.gg/velka-launcher/artifacts", false},
        {"https://updates.kelu-velka.gg/velka-launcher/artifactsX/setup.exe", false},
        {"https://updates.kelu-velka.gg/Velka-Launcher/artifacts/setup.exe", false},
    };
    for (const auto& c : cases) {
        const auto url = net::parse_url(c.url);
        // The test stops here, because a URL that fails to parse cannot be judged.
        ASSERT_TRUE(url.ok()) << c.url;
        EXPECT_EQ(is_allowed_update_url(*url, host), c.allowed) << c.url;
    }
}

// Double-brace placeholders are replaced in the path and the query. They are also replaced when
// the braces are percent-encoded as %7B and %7D, and a URL without placeholders comes back
// unchanged.
TEST(EndpointTemplate, PlaceholdersAreFilledInPlainAndPercentEncoded) {
    // The values are, in order, current version, target, architecture and bundle type, as the
    // first expectation shows.
    const EndpointValues values{"0.1.3", "windows", "x86_64", "unknown"};
    EXPECT_EQ(fill_endpoint_template("https://u.gg/{{target}}/{{arch}}/{{current_version}}?k={{bundle_type}}",
                                     values),
              "https://u.gg/windows/x86_64/0.1.3?k=unknown");
    EXPECT_EQ(fill_endpoint_template("https://u.gg/%7B%7Btarget%7D%7D-%7B%7Barch%7D%7D/{{target}}", values),
              "https://u.gg/windows-x86_64/windows");
    EXPECT_EQ(fill_endpoint_template("https://u.gg/velka-launcher/latest.json", values),
              "https://u.gg/velka-launcher/latest.json");
}

}  // namespace
}  // namespace velka::update
