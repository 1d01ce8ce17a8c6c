// The embedded interface: every built file is served byte for byte under its exact path, and nothing else.
#include "app/asset_table.hpp"
#include "app/embedded_files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace velka::app {
namespace {

namespace fs = std::filesystem;

// The interface build the table was generated from: path -> bytes.
std::map<std::string, std::string> built_files() {
    // Keys are "/" plus the path relative to the build folder, written with forward slashes, so
    // they match the table's "/index.html" form on every platform.
    std::map<std::string, std::string> files;
    const fs::path root = VELKA_UI_DIST_DIR;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (!item.is_regular_file()) continue;
        // Binary mode keeps the bytes unchanged so that they compare exactly with the served
        // bytes.
        std::ifstream in(item.path(), std::ios::binary);
        files["/" + fs::relative(item.path(), root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(AssetTable, ServesEveryBuiltFileByteForByte) {
    const auto files = built_files();
    ASSERT_TRUE(files.count("/index.html"));
    // An equal count, together with every built path being found below and the table having no
    // duplicate keys, means the table holds exactly the built files.
    ASSERT_EQ(embedded_assets().size(), files.size());
    for (const auto& [path, bytes] : files) {
        const EmbeddedAsset* asset = find_asset(embedded_assets(), path);
        ASSERT_NE(asset, nullptr) << path;
        auto served = served_bytes(*asset);
        ASSERT_TRUE(served.ok()) << path;
        // The sizes are compared first so that a mismatch reports two lengths rather than two
        // whole files.
        EXPECT_EQ(served.value().size(), bytes.size()) << path;
        EXPECT_TRUE(served.value() == bytes) << path;
    }
}

TEST(AssetTable, CompressesTextAndStoresFontsAndImagesAsBuilt) {
    for (const EmbeddedAsset& asset : embedded_assets()) {
        const std::string path(asset.path);
        const bool text = path.ends_with(".html") || path.ends_with(".js") || path.ends_with(".css");
        const bool binary = path.ends_with(".woff2") || path.ends_with(".png");
        if (text) {
            EXPECT_TRUE(asset.compressed) << path;
            // For text files the stored stream must be smaller than the bytes it decompresses to;
            // for fonts and images the stored bytes are the file itself.
            EXPECT_LT(asset.stored.size(), asset.size) << path;
        }
        if (binary) {
            EXPECT_FALSE(asset.compressed) << path;
            EXPECT_EQ(asset.stored.size(), asset.size) << path;
        }
    }
}

TEST(AssetTable, KeysAreSortedAndUnique) {
    const auto table = embedded_assets();
    EXPECT_TRUE(
        std::adjacent_find(table.begin(), table.end(), [](const EmbeddedAsset& a, const EmbeddedAsset& b) {
            // Any neighbouring pair that is not strictly ascending is flagged, so finding none
            // proves the table is sorted and free of duplicates.
            return !(a.path < b.path);
        }) == table.end());
}

TEST(AssetTable, OnlyExactKeysAreFound) {
    const auto table = embedded_assets();
    // These probes show that find_asset does no normalisation: missing or doubled slashes, query,
    // fragment, case, dot segments and percent-escapes all miss.
    for (const char* miss : {"", "/", "/assets", "/assets/", "index.html", "//index.html", "/index.htm",
                             "/index.html/", "/index.html?x=1", "/index.html#top", "/INDEX.HTML",
                             "/./index.html", "/assets/../index.html", "/%69ndex.html"}) {
        EXPECT_EQ(find_asset(table, miss), nullptr) << miss;
    }
    // The explicit length of 12 keeps the trailing NUL; building the view from the literal alone
    // would stop at 11 bytes and match.
    EXPECT_EQ(find_asset(table, std::string_view("/index.html\0", 12)), nullptr);
    for (const EmbeddedAsset& asset : table) {
        const std::string key(asset.path);
        std::string upper = key;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        for (const std::string& near :
             {key.substr(1), key + "/", key.substr(0, key.size() - 1), key + " ", upper}) {
            // A variant can equal the key itself, for example when the key has no letters to
            // upper-case, and such a variant must not be counted as a miss.
            if (near == key) continue;
            EXPECT_EQ(find_asset(table, near), nullptr) << near;
        }
    }
}

TEST(AssetTable, CorruptOrOverlongStreamsAreErrorsNotOverruns) {
    // This entry is marked compressed, but its stored bytes are not a brotli stream.
    const EmbeddedAsset garbage{"/x.js", "not brotli at all", 100, true};
    EXPECT_FALSE(served_bytes(garbage).ok());
    const EmbeddedAsset* page = find_asset(embedded_assets(), "/index.html");
    ASSERT_NE(page, nullptr);
    EmbeddedAsset shorter = *page;
    // The declared size is smaller than the real output, so decompressing must fail instead of
    // writing past it.
    shorter.size = page->size / 2;
    EXPECT_FALSE(served_bytes(shorter).ok());
    EmbeddedAsset truncated = *page;
    truncated.stored = page->stored.substr(0, page->stored.size() / 2);
    EXPECT_FALSE(served_bytes(truncated).ok());
}

TEST(EmbeddedFiles, AnswersWithContentTypeOrNothing) {
    const auto files = embedded_files();
    const auto page = files("/index.html");
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->content_type, "text/html");
    EXPECT_NE(page->body.find("<div id=\"root\"></div>"), std::string::npos);
    EXPECT_FALSE(files("/missing.js").has_value());
    EXPECT_FALSE(files("index.html").has_value());
}

}  // namespace
}  // namespace velka::app
