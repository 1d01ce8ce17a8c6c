/*
 * Checks read_http_environment against fake environments. lookup_in turns a map into the lookup
 * function it takes, and the cases cover which variable supplies each scheme's proxy, the no-proxy
 * list, and the certificate file and folder.
 */
#include "net/http_environment.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velka::net {
namespace {

EnvironmentLookup lookup_in(std::map<std::string, std::string> variables) {
    // The lambda owns its copy of the map, so the lookup stays valid after lookup_in returns; a
    // name missing from the map reads as unset.
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

TEST(HttpEnvironment, PicksTheProxyForEachScheme) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        std::string http;
        std::string https;
    };
    // Lower case beats upper case, and an empty value falls through to the next name. A scheme's
    // own variable beats ALL_PROXY in either case. Once REQUEST_METHOD is set, only the upper-case
    // HTTP_PROXY is ignored.
    const std::vector<Case> cases = {
        {"none", {}, "", ""},
        {"upper case", {{"HTTP_PROXY", "h"}, {"HTTPS_PROXY", "s"}}, "h", "s"},
        {"lower case", {{"http_proxy", "h"}, {"https_proxy", "s"}}, "h", "s"},
        {"lower case wins", {{"http_proxy", "low"}, {"HTTP_PROXY", "up"}}, "low", ""},
        {"all for both", {{"ALL_PROXY", "a"}}, "a", "a"},
        {"own scheme before all", {{"all_proxy", "a"}, {"HTTPS_PROXY", "s"}}, "a", "s"},
        {"empty counts as unset", {{"http_proxy", ""}, {"HTTP_PROXY", "up"}}, "up", ""},
        // In a CGI context HTTP_PROXY comes from the request's Proxy header, not from the user.
        {"cgi ignores upper-case HTTP_PROXY", {{"REQUEST_METHOD", "GET"}, {"HTTP_PROXY", "evil"}}, "", ""},
        {"cgi keeps lower case", {{"REQUEST_METHOD", "GET"}, {"http_proxy", "h"}}, "h", ""},
    };
    for (const auto& c : cases) {
        const auto environment = read_http_environment(lookup_in(c.variables));
        EXPECT_EQ(environment.http_proxy, c.http) << c.name;
        EXPECT_EQ(environment.https_proxy, c.https) << c.name;
    }
}

TEST(HttpEnvironment, ReadsTheNoProxyListAndCertificateStores) {
    const auto environment = read_http_environment(lookup_in(
        {{"NO_PROXY", "a.test,b.test"}, {"SSL_CERT_FILE", "/roots.pem"}, {"SSL_CERT_DIR", "/roots.d"}}));
    EXPECT_EQ(environment.no_proxy, "a.test,b.test");
    EXPECT_EQ(environment.ca_file, "/roots.pem");
    EXPECT_EQ(environment.ca_dir, "/roots.d");
    // As with the proxies, the lower-case no_proxy wins over NO_PROXY.
    EXPECT_EQ(read_http_environment(lookup_in({{"no_proxy", "low"}, {"NO_PROXY", "up"}})).no_proxy, "low");
}

}  // namespace
}  // namespace velka::net
