/*
 * Checks the command-error catalogue. Each errors:: factory gives an error with a code and a
 * message. to_json keeps code before message and leaves non-ASCII text unescaped. The catalogue
 * holds exactly 29 distinct snake-case codes, and every factory's code must be one of them.
 */
#include "core/command_error.hpp"

#include <gtest/gtest.h>

#include <set>

namespace velka {
namespace {

TEST(CommandError, JsonHasCodeThenMessageAndKeepsUkrainianUnescaped) {
    const auto json = errors::network().to_json();
    // Only two members, and the next line checks their order.
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json.begin().key(), "code");
    // The whole dump is compared, so the key order and the raw, unescaped UTF-8 text are both
    // fixed.
    EXPECT_EQ(json.dump(), R"({"code":"network","message":"Немає з'єднання з сервером KELU Velka"})");
}

TEST(CommandError, ConfigEmbedsTheDetailUntouched) {
    // The detail passed in appears unchanged in parentheses inside the message.
    const auto error = errors::config("VELKA_API_URL must use https");
    EXPECT_EQ(error.code(), "config");
    EXPECT_EQ(error.message(),
              "Збірку лаунчера налаштовано неправильно (VELKA_API_URL must use https). Встановіть офіційну "
              "версію KELU Velka.");
}

TEST(CommandError, CatalogueHasTwentyNineSnakeCaseCodes) {
    const auto& codes = errors::all_codes();
    // Building a set removes duplicates, so a repeated code would make the count come out below
    // 29.
    EXPECT_EQ(std::set(codes.begin(), codes.end()).size(), 29u);
    for (auto code : codes) {
        // Only lower-case ASCII letters and underscores are allowed.
        for (char c : code) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '_') << code;
    }
}

TEST(CommandError, EveryCatalogueMessageIsNonEmpty) {
    // There are 39 factories but at most 29 codes, so at least ten of them share a code with
    // another factory.
    for (const auto& error : {errors::bad_body(),
                              errors::bad_descriptor_reply(),
                              errors::bad_descriptor_rule(),
                              errors::bad_method(),
                              errors::bad_path_request(),
                              errors::bad_path_site(),
                              errors::bad_request(),
                              errors::bad_response(),
                              errors::bad_response_token(),
                              errors::bad_server(),
                              errors::bad_url_unparsable(),
                              errors::bad_url_not_payment(),
                              errors::browser(),
                              errors::cancelled(),
                              errors::config_web_base(),
                              errors::denied(),
                              errors::exchange_failed(),
                              errors::http_status(),
                              errors::in_progress(),
                              errors::internal(),
                              errors::keyring_save(),
                              errors::keyring_delete(),
                              errors::keyring_read(),
                              errors::keyring_end_session(),
                              errors::loopback_open(),
                              errors::loopback_port(),
                              errors::network(),
                              errors::no_update(),
                              errors::open_failed(),
                              errors::ping_unknown(),
                              errors::request_too_large(),
                              errors::response_too_large(),
                              errors::session_ended(),
                              errors::timeout(),
                              errors::update_failed(),
                              errors::updater_unavailable(),
                              errors::updater_check_failed(),
                              errors::updater_unsafe_link(),
                              errors::not_launchable_default()}) {
        EXPECT_FALSE(error.message().empty()) << error.code();
        const auto& codes = errors::all_codes();
        // Makes each factory's code appear in the catalogue.
        EXPECT_NE(std::find(codes.begin(), codes.end(), error.code()), codes.end()) << error.code();
    }
}

}  // namespace
}  // namespace velka
