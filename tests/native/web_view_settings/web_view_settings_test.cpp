// The connection hints are switched off by the names this WebKit gives them: a hint renamed or dropped in
// a later WebKit would otherwise stay on without a word.
#include "platform/gtk/connection_hints.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace velka::platform::gtk {
namespace {

// Every feature this WebKit lists, by identifier, with whether `settings` has it on.
std::map<std::string, bool> features(WebKitSettings* settings) {
    std::map<std::string, bool> found;
    WebKitFeatureList* list = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(list); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(list, i);
        found[webkit_feature_get_identifier(feature)] =
            webkit_settings_get_feature_enabled(settings, feature);
    }
    webkit_feature_list_unref(list);
    return found;
}

TEST(ConnectionHints, EachIsAFeatureOfThisWebKitAndEndsUpOff) {
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "needs a display (with-xvfb.sh)";
    WebKitSettings* settings = webkit_settings_new();
    const auto before = features(settings);
    switch_off_connection_hints(settings);
    const auto after = features(settings);
    g_object_unref(settings);

    for (std::string_view hint : kConnectionHints) {
        const std::string name(hint);
        ASSERT_TRUE(after.contains(name)) << name << " is not a feature of this WebKit";
        EXPECT_FALSE(after.at(name)) << name;
    }
    // Nothing else changes: the page's own preloads of its assets, for one, stay as WebKit has them.
    for (const auto& [name, on] : before) {
        if (std::ranges::find(kConnectionHints, name) != kConnectionHints.end()) continue;
        EXPECT_EQ(after.at(name), on) << name;
    }
}

}  // namespace
}  // namespace velka::platform::gtk
