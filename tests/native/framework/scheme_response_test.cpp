// What the application's scheme answers: files with their type, the CSP on the page only, 404 otherwise.
#include "platform/gtk/scheme_response.hpp"

#include <gtest/gtest.h>

#include <map>

namespace velka::platform::gtk {
namespace {

FrameworkContext context_with_files() {
    static const std::map<std::string, ServedFile, std::less<>> files = {
        {"/index.html", {"<!doctype html>", "text/html"}},
        {"/assets/app.js", {"1;", "text/javascript"}},
    };
    FrameworkContext context;
    context.content_security_policy = "default-src 'self'";
    context.files = [](std::string_view path) -> std::optional<ServedFile> {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    return context;
}

TEST(SchemeResponse, ServesThePageWithItsPolicy) {
    const auto response = respond_to_request(context_with_files(), "velka://app/index.html", "/index.html");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, "text/html");
    EXPECT_EQ(response.body, "<!doctype html>");
    ASSERT_EQ(response.headers.size(), 1u);
    EXPECT_EQ(response.headers[0].first, "Content-Security-Policy");
    EXPECT_EQ(response.headers[0].second, "default-src 'self'");
}

TEST(SchemeResponse, ServesOtherFilesWithoutPolicyHeader) {
    const auto response =
        respond_to_request(context_with_files(), "velka://app/assets/app.js", "/assets/app.js");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, "text/javascript");
    EXPECT_TRUE(response.headers.empty());
}

TEST(SchemeResponse, AnythingElseIsNotFound) {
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
        EXPECT_TRUE(response.headers.empty()) << c.uri;
    }
}

}  // namespace
}  // namespace velka::platform::gtk
