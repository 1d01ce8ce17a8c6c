// The content type of an embedded file, by its extension.
#include "app/content_type.hpp"

#include <gtest/gtest.h>

namespace velka::app {
namespace {

// Only the exact lower-case extensions listed map to a type; anything else, including an
// upper-case extension or an unlisted one such as woff, gets application/octet-stream.
TEST(ContentType, ByExtension) {
    struct Case {
        const char* path;
        const char* type;
    };
    // The extension is taken from the last path segment, so "/a.html/b" has none, and a bare
    // "/.html" or an empty path also falls back.
    for (const Case c :
         {Case{"/index.html", "text/html"}, Case{"/assets/index-Ab12.js", "text/javascript"},
          Case{"/assets/style-Ab12.css", "text/css"}, Case{"/assets/32x32-Ab12.png", "image/png"},
          Case{"/assets/manrope-latin-wght-normal-Ab12.woff2", "font/woff2"},
          Case{"/assets/logo.svg", "image/svg+xml"}, Case{"/manifest.json", "application/json"},
          Case{"/assets/x.woff", "application/octet-stream"},
          Case{"/assets/X.PNG", "application/octet-stream"}, Case{"/LICENSE", "application/octet-stream"},
          Case{"/.html", "application/octet-stream"}, Case{"/a.html/b", "application/octet-stream"},
          Case{"", "application/octet-stream"}}) {
        // Streaming the path names the failing case in the report.
        EXPECT_EQ(content_type_for(c.path), c.type) << c.path;
    }
}

}  // namespace
}  // namespace velka::app
