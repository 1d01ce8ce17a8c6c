#pragma once
// The web view's preferred languages (navigator.language, Intl's default locale), taken from the user's
// locale environment. GLib lists POSIX locale names ("uk_UA.UTF-8", "uk", "C"); the web wants BCP 47 tags.

#include <span>
#include <string>
#include <vector>

namespace velka::platform::gtk {

// Converts GLib's language names, most preferred first, into distinct BCP 47 tags ("uk_UA.UTF-8" ->
// "uk-UA"), dropping the codeset and modifier. "C" and "POSIX" name no language and are skipped; when
// nothing is left the result is {"en-US"}, the language the C locale speaks, never "C".
std::vector<std::string> preferred_languages(std::span<const std::string> glib_language_names);

}  // namespace velka::platform::gtk
