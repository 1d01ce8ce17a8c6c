#pragma once
// The locales the native side accepts from the page: the shell, the session and the games modules all
// read a locale argument the same way.

#include <array>
#include <optional>
#include <string_view>

namespace velka {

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

}  // namespace velka
