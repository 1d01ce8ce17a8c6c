/*
 * Checks check_api_request, which judges a method and path against tables of exact and prefix
 * routes, and is_exact_route. Each row names the expected refusal code, or nullptr when the
 * request is allowed. Every refusal must also carry the message of errors::bad_method or
 * errors::bad_path_request. Rows cover method spelling, which routes take a query, percent
 * escapes, path segment grammar and the length limit.
 */
#include "formats/api_routes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka::session {
namespace {

// The path of `length` bytes: an allowed prefix route padded with a segment of "a"s.
std::string path_of_length(std::size_t length) {
    // The prefix is 12 bytes, so a length of 512 appends 500 "a"s. A length below 12 would wrap
    // the unsigned subtraction.
    std::string path = "/v1/servers/";
    path += std::string(length - path.size(), 'a');
    return path;
}

TEST(ApiRoutes, EveryRequestIsCheckedInOrder) {
    struct Case {
        std::string method;
        std::string path;
        const char* refusal;  // nullptr: allowed
    };
    // The method is judged first, then the route. A query is allowed only on some routes, and "%"
    // must be followed by two hex digits. Raw non-ASCII bytes, spaces and "#" are refused. A
    // prefix matches only at a segment boundary, and empty, dot or escaped-dot segments are
    // refused. "/v1/news?" is 9 bytes, so 503 more make 512 and are allowed, while 504 are
    // refused; the query counts toward the limit.
    const Case cases[] = {
        // methods
        {"get", "/v1/me", "bad_method"},
        {"HEAD", "/v1/me", "bad_method"},
        {"OPTIONS", "/v1/me", "bad_method"},
        {"", "/v1/me", "bad_method"},
        {"GET ", "/v1/me", "bad_method"},
        {"get", "/nonsense", "bad_method"},  // the method is judged before the path
        // exact routes
        {"GET", "/v1/me", nullptr},
        {"PATCH", "/v1/me", nullptr},
        {"DELETE", "/v1/me", "bad_path"},
        {"GET", "/v1/platform", nullptr},
        {"POST", "/v1/me/news/seen", nullptr},
        {"GET", "/v1/me/news/unread", nullptr},
        {"GET", "/v1/me?x=1", "bad_path"},
        {"GET", "/v1/me?", "bad_path"},
        {"GET", "/v1/news?", nullptr},
        {"GET", "/v1/news?page=2&q=%D0%B0", nullptr},
        {"GET", "/v1/news?a=%zz", "bad_path"},
        {"GET", "/v1/news?a=%4", "bad_path"},
        {"GET", "/v1/news?a=%", "bad_path"},
        {"GET", "/v1/news?a=#", "bad_path"},
        {"GET", "/v1/news?a=\xD0\xB0", "bad_path"},
        {"GET", "/v1/news?a=b c", "bad_path"},
        {"GET", "/v1/news?-_.~%41+=&!'()*:,", nullptr},
        {"GET", "/v1/news/", "bad_path"},
        {"GET", "/v1/news/1", "bad_path"},  // no prefix row for it
        // prefix routes
        {"GET", "/v1/servers/0f8c/launch", nullptr},
        {"GET", "/v1/servers", nullptr},
        {"GET", "/v1/servers?game=rust&page=1", nullptr},
        {"GET", "/v1/serversX", "bad_path"},
        {"GET", "/v1/servers/", "bad_path"},
        {"GET", "/v1/servers//x", "bad_path"},
        {"GET", "/v1/servers/../me", "bad_path"},
        {"GET", "/v1/servers/./x", "bad_path"},
        {"GET", "/v1/servers/%2e%2e", "bad_path"},
        {"GET", "/v1/servers/a b", "bad_path"},
        {"GET", "/v1/servers/\xD1\x97", "bad_path"},
        {"DELETE", "/v1/me/favorites/42", nullptr},
        {"PUT", "/v1/me/favorites/42", nullptr},
        {"POST", "/v1/me/favorites", "bad_path"},
        {"POST", "/v1/me/launches", nullptr},
        {"PUT", "/v1/cart/items/7", nullptr},
        {"DELETE", "/v1/cart/items", nullptr},
        {"GET", "/v1/cart", nullptr},
        {"POST", "/v1/checkout", nullptr},
        {"GET", "/v1/checkout", "bad_path"},
        {"GET", "/v1/products/p1?x=%41", nullptr},
        // path grammar
        {"GET", "/v1/", "bad_path"},
        {"GET", "/v1", "bad_path"},
        {"GET", "v1/me", "bad_path"},
        {"GET", "/v2/me", "bad_path"},
        {"GET", "//v1/me", "bad_path"},
        {"GET", "", "bad_path"},
        {"GET", "/v1/me/", "bad_path"},
        {"GET", "https://evil.test/v1/me", "bad_path"},
        {"GET", "/v1/me#x", "bad_path"},
        // lengths, with every other rule holding
        {"GET", path_of_length(512), nullptr},
        {"GET", path_of_length(513), "bad_path"},
        {"GET", "/v1/news?" + std::string(503, 'a'), nullptr},  // 512 with the query
        {"GET", "/v1/news?" + std::string(504, 'a'), "bad_path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path);
        const auto refusal = check_api_request(c.method, c.path);
        if (c.refusal == nullptr) {
            // The streamed code is evaluated only when the expectation fails, that is only when a
            // refusal exists, so the dereference never reads an empty optional.
            EXPECT_FALSE(refusal.has_value()) << refusal->code();
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->code(), c.refusal);
            EXPECT_EQ(refusal->message(), c.refusal == std::string("bad_method")
                                              ? errors::bad_method().message()
                                              : errors::bad_path_request().message());
        }
    }
}

// "/v1/servers" is allowed above but is not exact, so it matches through the prefix table. A
// trailing slash never matches an exact row.
TEST(ApiRoutes, ExactRouteTable) {
    EXPECT_TRUE(is_exact_route("GET", "/v1/me"));
    EXPECT_TRUE(is_exact_route("PATCH", "/v1/me"));
    EXPECT_FALSE(is_exact_route("PUT", "/v1/me"));
    EXPECT_FALSE(is_exact_route("GET", "/v1/servers"));
    EXPECT_FALSE(is_exact_route("GET", "/v1/me/"));
}

}  // namespace
}  // namespace velka::session
