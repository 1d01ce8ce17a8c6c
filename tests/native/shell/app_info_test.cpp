/*
 * Checks the ordered JSON object that make_app_info and app_info build for the page. It covers the
 * keys and their order, the version, platform and base URL texts, and the configError and
 * configDetail pair. That pair is null for a valid configuration and filled from a failed check
 * otherwise.
 */
#include "shell/app_info.hpp"

#include "core/app_constants.hpp"
#include "net/service_origins.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka::shell {
namespace {

// Lists keys in the object's own order, which ordered_json keeps as inserted, so the comparisons
// below check order as well as names.
std::vector<std::string> keys_of(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

const std::vector<std::string> kAppInfoKeys = {"version", "os",          "arch",        "apiUrl",
                                               "webUrl",  "configError", "configDetail"};

TEST(AppInfo, AValidBuildReportsItsTextsAsCompiledAndNoConfigurationError) {
    // A trailing "/" is valid and must be reported as given, not normalised away.
    const auto info =
        make_app_info("https://kelu-velka.gg", "https://kelu-velka.gg/", std::nullopt, std::nullopt);
    EXPECT_EQ(keys_of(info), kAppInfoKeys);
    EXPECT_EQ(info["version"], "0.1.3");
    EXPECT_EQ(info["os"], app::kOsName);
    EXPECT_EQ(info["arch"], app::kArch);
    EXPECT_EQ(info["apiUrl"], "https://kelu-velka.gg");
    EXPECT_EQ(info["webUrl"], "https://kelu-velka.gg/");
    EXPECT_TRUE(info["configError"].is_null());
    EXPECT_TRUE(info["configDetail"].is_null());
}

// An http API base beside an https web base fails check_service_origins. configDetail carries that
// failure text as is, and configError carries the message of errors::config, which quotes the text
// in parentheses.
TEST(AppInfo, AnInvalidBuildReportsTheErrorMessageWithTheFailureTextInItsParentheses) {
    const std::string api = "http://kelu-velka.gg";
    const std::string web = "https://kelu-velka.gg";
    const auto failure = net::check_service_origins(api, web);
    ASSERT_TRUE(failure.has_value());

    const auto info = make_app_info(api, web, errors::config(*failure), failure);
    EXPECT_EQ(keys_of(info), kAppInfoKeys);
    EXPECT_EQ(info["apiUrl"], api);
    ASSERT_TRUE(info["configError"].is_string());
    ASSERT_TRUE(info["configDetail"].is_string());
    EXPECT_EQ(info["configDetail"], *failure);
    const std::string message = info["configError"];
    EXPECT_EQ(message, errors::config(*failure).message());
    EXPECT_NE(message.find("(" + *failure + ")"), std::string::npos);
}

TEST(AppInfo, ThisBuildReportsItsOwnConfiguration) {
    const auto info = app_info();
    EXPECT_EQ(keys_of(info), kAppInfoKeys);
    EXPECT_EQ(info["apiUrl"], net::api_base_text());
    EXPECT_EQ(info["webUrl"], net::web_base_text());
    const auto& failure = net::service_origins();
    // Whichever way this build's compiled texts came out, the object must agree with the same
    // checks.
    if (failure) {
        EXPECT_EQ(info["configDetail"], *failure);
        EXPECT_EQ(info["configError"], net::config_error()->message());
    } else {
        EXPECT_TRUE(info["configError"].is_null());
        EXPECT_TRUE(info["configDetail"].is_null());
    }
}

}  // namespace
}  // namespace velka::shell
