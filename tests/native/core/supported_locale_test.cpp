/*
 * Checks that supported_locale accepts only the exact texts "uk", "en" and "es", and gives nullopt
 * for every other text or for no text.
 */
#include "core/supported_locale.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka {
namespace {

TEST(SupportedLocale, OnlyTheThreeExactTextsAreLocales) {
    struct Case {
        std::optional<std::string_view> text;
        std::optional<std::string_view> locale;
    };
    // Case, padding, region suffixes, prefixes and longer texts are all rejected. The last case
    // has length 3 with a trailing NUL, so the whole view is compared, not a C string.
    const std::vector<Case> cases = {
        {"uk", "uk"},          {"en", "en"},
        {"es", "es"},          {std::nullopt, std::nullopt},
        {"", std::nullopt},    {"EN", std::nullopt},
        {"Uk", std::nullopt},  {"en-US", std::nullopt},
        {"uk ", std::nullopt}, {" es", std::nullopt},
        {"e", std::nullopt},   {"ukr", std::nullopt},
        {"ru", std::nullopt},  {std::string_view("en\0", 3), std::nullopt},
    };
    for (const Case& c : cases) {
        // The trace shows the text in quotes, or "none" when there is no text.
        SCOPED_TRACE(c.text ? "\"" + std::string(*c.text) + "\"" : std::string("none"));
        EXPECT_EQ(supported_locale(c.text), c.locale);
    }
}

}  // namespace
}  // namespace velka
