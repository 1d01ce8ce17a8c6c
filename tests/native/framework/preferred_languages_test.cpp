// From GLib's POSIX language names to the web's BCP 47 tags; never the language "C".
#include "platform/gtk/preferred_languages.hpp"

#include <gtest/gtest.h>

namespace velka::platform::gtk {
namespace {

using Names = std::vector<std::string>;

// Encoding suffixes and @ modifiers are dropped and underscores become hyphens. Each resulting tag
// is kept once, in first-seen order, and C is left out.
TEST(PreferredLanguages, ConvertsAndDeduplicates) {
    // What GLib lists for LANG=uk_UA.UTF-8.
    EXPECT_EQ(
        preferred_languages(Names{"uk_UA.UTF-8", "uk_UA.utf8", "uk_UA", "uk.UTF-8", "uk.utf8", "uk", "C"}),
        (Names{"uk-UA", "uk"}));
    EXPECT_EQ(preferred_languages(Names{"es_ES@euro", "es_ES", "es", "en_US", "en", "C"}),
              (Names{"es-ES", "es", "en-US", "en"}));
    EXPECT_EQ(preferred_languages(Names{"sr_RS.UTF-8@latin", "sr", "C"}), (Names{"sr-RS", "sr"}));
}

// C in any encoding, POSIX and an empty list all give en-US.
TEST(PreferredLanguages, NoLanguageGivesEnglishNotC) {
    EXPECT_EQ(preferred_languages(Names{"C"}), (Names{"en-US"}));
    EXPECT_EQ(preferred_languages(Names{"C.UTF-8", "C.utf8", "C"}), (Names{"en-US"}));
    EXPECT_EQ(preferred_languages(Names{"POSIX"}), (Names{"en-US"}));
    EXPECT_EQ(preferred_languages(Names{}), (Names{"en-US"}));
}

// Names that cannot form a tag are skipped, not reported: an empty one, one with a path, and one
// with a space.
TEST(PreferredLanguages, SkipsNamesThatAreNoTag) {
    EXPECT_EQ(preferred_languages(Names{"", "../x", "de DE", "de_DE"}), (Names{"de-DE"}));
}

}  // namespace
}  // namespace velka::platform::gtk
