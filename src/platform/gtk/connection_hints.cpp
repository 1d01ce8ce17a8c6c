/*
 * Switches off, in one view's settings, every WebKit feature whose identifier appears in
 * kConnectionHints, by walking WebKit's full feature list. An identifier the running WebKit does
 * not list is simply never matched.
 */
#include "platform/gtk/connection_hints.hpp"

#include <algorithm>

namespace velka::platform::gtk {

void switch_off_connection_hints(WebKitSettings* settings) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
        WebKitFeature* feature = webkit_feature_list_get(features, i);
        const char* identifier = webkit_feature_get_identifier(feature);
        // A feature with no identifier is passed over rather than compared.
        if (identifier &&
            std::ranges::find(kConnectionHints, std::string_view(identifier)) != kConnectionHints.end()) {
            webkit_settings_set_feature_enabled(settings, feature, FALSE);
        }
    }
    webkit_feature_list_unref(features);
}

}  // namespace velka::platform::gtk
