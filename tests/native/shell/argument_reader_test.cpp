/*
 * Exercises read_arguments directly on one spec list that covers each argument kind. It checks how
 * absent, null and present values are read and how a type mismatch is worded.
 */
#include "shell/argument_reader.hpp"

#include <gtest/gtest.h>

namespace velka::shell {
namespace {

// tokens is a State argument: it is absent from every input below, yet it never causes a refusal.
constexpr ArgSpec kSpecs[] = {{"tokens", ArgKind::State},
                              {"serverId", ArgKind::Text},
                              {"locale", ArgKind::OptionalText},
                              {"body", ArgKind::OptionalJson},
                              {"headers", ArgKind::OptionalTextMap}};

TEST(ArgumentReader, AbsentAndNullOptionalsAreNoneAndPresentValuesKeepTheirContent) {
    const auto absent = read_arguments("x_command", kSpecs, {{"serverId", "rust-1"}}, false);
    ASSERT_TRUE(absent.ok());
    EXPECT_EQ(absent->text("serverId"), "rust-1");
    EXPECT_EQ(absent->optional_text("locale"), std::nullopt);
    EXPECT_EQ(absent->optional_json("body"), std::nullopt);
    EXPECT_EQ(absent->optional_text_map("headers"), std::nullopt);

    // A null optional reads as none just like an absent one, while an empty string is an accepted
    // required text.
    const nlohmann::json nulls = {
        {"serverId", ""}, {"locale", nullptr}, {"body", nullptr}, {"headers", nullptr}};
    const auto null_read = read_arguments("x_command", kSpecs, nulls, false);
    ASSERT_TRUE(null_read.ok());
    EXPECT_EQ(null_read->text("serverId"), "");
    EXPECT_EQ(null_read->optional_text("locale"), std::nullopt);
    EXPECT_EQ(null_read->optional_json("body"), std::nullopt);
    EXPECT_EQ(null_read->optional_text_map("headers"), std::nullopt);

    const nlohmann::json full = {{"serverId", "cs2-2"},
                                 {"locale", "EN"},
                                 {"body", {{"a", {1, false, nullptr}}}},
                                 {"headers", {{"Accept-Language", "es"}}},
                                 {"unknown", 1}};
    const auto full_read = read_arguments("x_command", kSpecs, full, false);
    ASSERT_TRUE(full_read.ok());
    EXPECT_EQ(full_read->optional_text("locale"), "EN");  // the reader does not judge locales
    // body keeps its nested arrays, booleans and nulls unchanged.
    EXPECT_EQ(full_read->optional_json("body"), full["body"]);
    EXPECT_EQ(full_read->optional_text_map("headers"), (TextMap{{"Accept-Language", "es"}}));
}

TEST(ArgumentReader, AMismatchedValueWithInvalidUtf8IsStillDescribed) {
    const auto read = read_arguments("x_command", kSpecs, {{"serverId", "ok"}, {"headers", "\xff"}}, false);
    ASSERT_FALSE(read.ok());
    // \xEF\xBF\xBD is the UTF-8 form of U+FFFD, so the bad byte appears in the message as the
    // replacement character instead of breaking it.
    EXPECT_EQ(read.error(),
              "invalid args `headers` for command `x_command`: invalid type: string \"\xEF\xBF\xBD\", "
              "expected a map");
}

}  // namespace
}  // namespace velka::shell
