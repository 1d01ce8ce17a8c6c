// Finding the main window's entry: the first labelled exactly "main", else the start-up error.
#include "app/main_window.hpp"

#include <gtest/gtest.h>

namespace velka::app {
namespace {

// Only label and title are set; the title tells the test which entry was returned.
platform::gtk::WindowConfig entry(const char* label, const char* title) {
    platform::gtk::WindowConfig config;
    config.label = label;
    config.title = title;
    return config;
}

TEST(MainWindowEntry, TakesTheFirstExactMatch) {
    // Matching is exact: "Main" differs in case and "main " has a trailing space, and of the two
    // exact matches the earlier one, "c", wins.
    auto found =
        main_window_entry({entry("Main", "a"), entry("main ", "b"), entry("main", "c"), entry("main", "d")});
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->title, "c");
}

TEST(MainWindowEntry, MissingEntryIsTheStartupError) {
    for (const auto& windows :
         {std::vector<platform::gtk::WindowConfig>{},
          std::vector<platform::gtk::WindowConfig>{entry("settings", "x"), entry("MAIN", "y")}}) {
        // An empty list and a list without an exact "main" give the same error text.
        auto found = main_window_entry(windows);
        ASSERT_FALSE(found.ok());
        EXPECT_EQ(found.error(), "main window config missing");
    }
}

TEST(DenyNewWindow, DeniesWhateverIsAsked) {
    // Every request is denied whatever its scheme, including an empty URL.
    for (const char* url : {"", "velka://app/index.html", "https://kelu-velka.gg/", "javascript:alert(1)"}) {
        EXPECT_EQ(deny_new_window(url), platform::gtk::NewWindowDecision::deny);
    }
}

}  // namespace
}  // namespace velka::app
