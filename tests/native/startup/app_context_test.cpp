// The application context: what the page may call, the policy it runs under, and the configuration text
// the update module reads.
#include "shell/app_context.hpp"
#include "app/launcher_context.hpp"
#include "shell/command_table.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sodium.h>
#include <algorithm>
#include <regex>
#include <set>

namespace velka::shell {
namespace {

// Both sides are turned into sets: the size check on the granted set rules out a missing or
// repeated command, and the equality rules out any extra or misspelt one.
TEST(AppContext, CapabilityGrantsExactlyTheDispatchersCommandsToMainOnly) {
    const AppContext context = build_app_context();
    std::set<std::string> dispatched;
    for (const CommandSpec& spec : command_table()) dispatched.emplace(spec.name);
    const std::set<std::string> granted(context.capability.allowed_commands.begin(),
                                        context.capability.allowed_commands.end());
    EXPECT_EQ(granted.size(), 15u);
    EXPECT_EQ(granted, dispatched);
    EXPECT_EQ(context.capability.window_label, "main");
    EXPECT_TRUE(context.capability.local_only);
}

TEST(AppContext, TwoPermissionsPerCommandWithHyphens) {
    const auto permissions = build_app_context().permissions;
    // Fifteen commands, each with an allow and a deny permission, give 30; a set of the same list
    // also holding 30 shows that none repeats.
    EXPECT_EQ(permissions.size(), 30u);
    EXPECT_EQ(std::set<std::string>(permissions.begin(), permissions.end()).size(), 30u);
    for (const char* expected :
         {"allow-api-request", "deny-api-request", "allow-open-checkout", "deny-open-checkout",
          "allow-cancel-sign-in", "deny-app-info", "allow-encode-avatar"}) {
        EXPECT_NE(std::find(permissions.begin(), permissions.end(), expected), permissions.end()) << expected;
    }
    // Permission names use hyphens where command names use underscores, as in allow-api-request
    // for api_request.
    for (const auto& permission : permissions)
        EXPECT_EQ(permission.find('_'), std::string::npos) << permission;
}

TEST(AppContext, PolicyLetsThePageConnectNowhereAndRunNoInlineScript) {
    const std::string csp = build_app_context().config.csp;
    // The directives, in order.
    std::vector<std::string> names;
    // A directive name is a run of lowercase letters and hyphens, at the start of the policy or
    // right after "; ", followed by a space; group 1 keeps the name.
    const std::regex directive(R"((?:^|; )([a-z-]+) )");
    for (auto it = std::sregex_iterator(csp.begin(), csp.end(), directive); it != std::sregex_iterator();
         ++it) {
        names.push_back((*it)[1]);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"default-src", "img-src", "style-src", "font-src", "connect-src",
                                        "object-src", "frame-ancestors", "base-uri", "form-action"}));
    EXPECT_NE(csp.find("connect-src 'none';"), std::string::npos);
    // With no script-src, scripts fall under default-src, as the CSP standard defines.
    EXPECT_EQ(csp.find("script-src"), std::string::npos);
    EXPECT_EQ(csp.find("unsafe-eval"), std::string::npos);
}

TEST(AppContext, ConfigurationTextCarriesWindowAndUpdaterSettings) {
    // The text is parsed as JSON here, so it must be complete, valid JSON, not merely contain the
    // right values.
    const auto config = nlohmann::json::parse(config_json_text());
    EXPECT_EQ(config["productName"], "KELU Velka");
    EXPECT_EQ(config["version"], "0.1.3");
    EXPECT_EQ(config["identifier"], "com.tamrahallorine.velka.launcher");
    ASSERT_EQ(config["app"]["windows"].size(), 1u);
    const auto& window = config["app"]["windows"][0];
    EXPECT_EQ(window["label"], "main");
    EXPECT_EQ(window["create"], false);
    // The policy in the configuration text must match, byte for byte, the one the context builds.
    EXPECT_EQ(config["app"]["security"]["csp"], build_app_context().config.csp);
    EXPECT_EQ(config["app"]["security"]["freezePrototype"], true);

    const auto& updater = config["plugins"]["updater"];
    ASSERT_EQ(updater["endpoints"].size(), 1u);
    const std::string endpoint = updater["endpoints"][0];
    EXPECT_TRUE(endpoint.starts_with("https://")) << endpoint;
    EXPECT_TRUE(endpoint.ends_with("/velka-launcher/latest.json")) << endpoint;
    EXPECT_EQ(updater["requireSignedVersion"], true);
    EXPECT_EQ(updater["windows"]["installMode"], "passive");
    EXPECT_EQ(updater["pubkey"], app_config().updater.pubkey);
}

TEST(AppContext, UpdaterKeyIsABase64MinisignPublicKeyFile) {
    const std::string pubkey = app_config().updater.pubkey;
    ASSERT_EQ(pubkey.size(), 152u);
    // Decoded base64 is always shorter than its text, so a buffer of the text's size is enough;
    // length receives the real size and the resize trims the rest.
    std::string file(pubkey.size(), '\0');
    size_t length = 0;
    ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(file.data()), file.size(), pubkey.c_str(),
                                pubkey.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
              0);
    file.resize(length);
    const std::regex form("untrusted comment: minisign public key [0-9A-F]{16}\n(R[A-Za-z0-9+/]{55}=?)\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(file, match, form)) << file;
    // The key line: "Ed", the 8-byte key id and the 32-byte Ed25519 key.
    std::string key(64, '\0');
    ASSERT_EQ(
        sodium_base642bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), match[1].str().c_str(),
                          match[1].length(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
        0);
    // The key line's 56 base64 characters decode to 56 / 4 * 3 = 42 bytes, which is 2 + 8 + 32.
    EXPECT_EQ(length, 42u);
    EXPECT_EQ(key.substr(0, 2), "Ed");
}

TEST(LauncherContext, FrameworkSeesTheWindowPolicyCapabilityAndEmbeddedFiles) {
    const AppContext context = build_app_context();
    // framework_context turns the application context into what the framework is given; each field
    // checked here either comes from context or is fixed, such as the entry page and the disabled
    // devtools.
    const auto framework = app::framework_context(context);
    EXPECT_EQ(framework.identifier, context.config.identifier);
    ASSERT_EQ(framework.windows.size(), 1u);
    EXPECT_EQ(framework.windows[0].label, "main");
    EXPECT_FALSE(framework.windows[0].create);
    EXPECT_EQ(framework.windows[0].url, "index.html");
    EXPECT_EQ(framework.windows[0].background_color, context.config.windows[0].background_color);
    EXPECT_EQ(framework.content_security_policy, context.config.csp);
    EXPECT_TRUE(framework.freeze_prototype);
    EXPECT_EQ(framework.capability.commands, context.capability.allowed_commands);
    EXPECT_FALSE(framework.devtools);
    ASSERT_TRUE(framework.files);
    // files is a callable lookup of embedded files by path, and it must find the entry page.
    EXPECT_TRUE(framework.files("/index.html").has_value());
}

}  // namespace
}  // namespace velka::shell
