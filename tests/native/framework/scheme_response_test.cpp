// What the application's scheme answers: files with their type, 404 otherwise, and the CSP on every reply.
#include "platform/gtk/scheme_response.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velka::platform::gtk {
namespace {

// Served files live in a static map with std::less<>. That lets find take the string_view path
// without building a string, and lets the capture-free lambda reach the map.
FrameworkContext context_with_files() {
    static const std::map<std::string, ServedFile, std::less<>> files = {
        {"/index.html", {"<!doctype html>", "text/html"}},
        {"/assets/app.js", {"1;", "text/javascript"}},
    };
    FrameworkContext context;
    context.content_security_policy = "default-src 'self'";
    // A known path returns its body and content type; anything else returns nullopt.
    context.files = [](std::string_view path) -> std::optional<ServedFile> {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    return context;
}

using Headers = std::vector<std::pair<std::string, std::string>>;
// Every reply, found or not, must carry exactly this one header.
const Headers kPolicyHeader{{"Content-Security-Policy", "default-src 'self'"}};

TEST(SchemeResponse, ServesEveryFileWithTheContentSecurityPolicy) {
    struct Case {
        const char* uri;
        const char* path;
        const char* content_type;
        const char* body;
    };
    // Not only the page: a frame of any reply of this origin is a same-origin document of its own.
    for (const Case c : {Case{"velka://app/index.html", "/index.html", "text/html", "<!doctype html>"},
                         Case{"velka://app/assets/app.js", "/assets/app.js", "text/javascript", "1;"}}) {
        // A fresh context is built for each request, and the same file map backs all of them.
        const auto response = respond_to_request(context_with_files(), c.uri, c.path);
        EXPECT_EQ(response.status, 200) << c.uri;
        EXPECT_EQ(response.content_type, c.content_type) << c.uri;
        EXPECT_EQ(response.body, c.body) << c.uri;
        EXPECT_EQ(response.headers, kPolicyHeader) << c.uri;
    }
}

// The root path gets no index fallback, and a near-miss name is not matched. A correct path under
// another host, a look-alike host or an empty URI is still 404, so the URI's origin is checked as
// well as the path.
TEST(SchemeResponse, AnythingElseIsNotFoundAndCarriesThePolicyToo) {
    struct Case {
        const char* uri;
        const char* path;
    };
    for (const Case c :
         {Case{"velka://app/missing.js", "/missing.js"}, Case{"velka://app/", "/"},
          Case{"velka://app/index.htm", "/index.htm"}, Case{"velka://other/index.html", "/index.html"},
          Case{"velka://app.evil/index.html", "/index.html"}, Case{"", "/index.html"}}) {
        const auto response = respond_to_request(context_with_files(), c.uri, c.path);
        EXPECT_EQ(response.status, 404) << c.uri;
        EXPECT_EQ(response.content_type, "text/plain") << c.uri;
        EXPECT_EQ(response.headers, kPolicyHeader) << c.uri;
    }
}

}  // namespace
}  // namespace velka::platform::gtk
