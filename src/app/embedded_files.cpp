/*
 * Adapts the asset table to the framework's file source: each request is looked up and expanded
 * anew, with nothing cached between requests.
 */
#include "app/embedded_files.hpp"

#include "app/asset_table.hpp"
#include "app/content_type.hpp"

namespace velka::app {

platform::gtk::FileSource embedded_files() {
    return [](std::string_view path) -> std::optional<platform::gtk::ServedFile> {
        const EmbeddedAsset* asset = find_asset(embedded_assets(), path);
        if (!asset) return std::nullopt;
        auto bytes = served_bytes(*asset);
        // A corrupt asset is served as if it were absent, not as an error.
        if (!bytes) return std::nullopt;
        return platform::gtk::ServedFile{std::move(bytes).value(),
                                         std::string(content_type_for(asset->path))};
    };
}

}  // namespace velka::app
