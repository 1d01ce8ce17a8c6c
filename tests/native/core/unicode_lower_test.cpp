#include "core/unicode_lower.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka {
namespace {

TEST(ToLowerUnicode, FullDefaultMappingOfEveryScript) {
    struct LowerCase {
        std::string input;
        std::string expected;
    };
    const LowerCase cases[] = {
        {"C:\\Program Files (x86)\\Steam", "c:\\program files (x86)\\steam"},
        {"ÀÉÎÕÜ Ñ", "àéîõü ñ"},
        {"ДІЇЄҐ", "діїєґ"},
        {"ΑΒΓ", "αβγ"},
        {"Ǆ ǅ", "ǆ ǆ"},
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret U+10400 -> U+10428
        {"Ა", "ა"},                              // Georgian Mtavruli U+1C90 -> U+10D0
        {"İ", "i\xCC\x87"},                        // one code point becomes two
        {"\xE2\x84\xAA", "k"},                     // Kelvin sign U+212A
        {"ß", "ß"},                                // no lower-case change
        {"", ""},
    };
    for (const LowerCase& c : cases) {
        EXPECT_EQ(to_lower_unicode(c.input), c.expected) << c.input;
    }
}

TEST(ToLowerUnicode, CapitalSigmaBecomesFinalSigmaAtTheEndOfAWord) {
    EXPECT_EQ(to_lower_unicode("ΟΔΟΣ"), "οδος");
    EXPECT_EQ(to_lower_unicode("ΟΔΟΣ ΑΣ"), "οδος ας");
    EXPECT_EQ(to_lower_unicode("ΣΑ"), "σα");
    EXPECT_EQ(to_lower_unicode("Σ"), "σ");        // no cased letter before it
    EXPECT_EQ(to_lower_unicode("Α'Σ"), "α'ς");    // an apostrophe is case-ignorable
    EXPECT_EQ(to_lower_unicode("ΑΣ'Α"), "ασ'α");  // a cased letter follows
    EXPECT_EQ(to_lower_unicode("ΑΣ\\"), "ας\\");  // a separator ends the word
}

TEST(ToLowerUnicode, KeepsIllFormedBytes) {
    EXPECT_EQ(to_lower_unicode(std::string("A\xFF"
                                           "B\xC3",
                                           4)),
              std::string("a\xFF"
                          "b\xC3",
                          4));
}

}  // namespace
}  // namespace velka
