#pragma once
// The locales the native side accepts from the page. Header-only so that the session and games
// modules, which the shell itself builds on, can use it without a link-time cycle.

#include <array>
#include <optional>
#include <string_view>

namespace velka::shell {

// Exact, case-sensitive match: anything else (a region part, upper case, blanks) is no locale, and
// the callers treat no locale as their default.
constexpr std::optional<std::string_view> supported_locale(std::optional<std::string_view> text) {
    constexpr std::array<std::string_view, 3> kLocales = {"uk", "en", "es"};
    if (!text) return std::nullopt;
    for (std::string_view locale : kLocales) {
        if (*text == locale) return locale;
    }
    return std::nullopt;
}

}  // namespace velka::shell
