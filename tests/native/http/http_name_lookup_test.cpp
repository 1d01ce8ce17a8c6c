// A host reached by name: libcurl looks it up on a resolver thread of its own and signals the result
// through a socket of its own, which the client has to watch next to its connections. No name may leave
// the machine, so the lookup runs in a user, network and mount namespace of the test's own, where a
// hosts file of its own names the loopback server.

#include "http_test_helpers.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace velka::net {
namespace {

using namespace testing;

constexpr const char* kName = "origin.velka.test";

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs inside the namespace (started by the test below), where kName is loopback.
TEST(HttpNameLookup, DISABLED_InsideTheNamespace) {
    runtime::Runtime rt({.workers = 2, .blocking_threads = 1});
    test::TestHttpServer server;
    server.reply("/by-name", test::Reply::text(200, "found"));
    const std::string url = "http://" + std::string(kName) + ":" + std::to_string(server.port()) + "/by-name";
    // Two clients: each looks the name up afresh, on a socket number libcurl may reuse.
    for (int round = 0; round < 2; ++round) {
        const auto client = make_client();
        const auto fetched = run_on(rt, fetch(*client, get(url)));
        EXPECT_EQ(fetched.body, "found") << (fetched.send_error ? fetched.send_error->detail() : "");
    }
}

TEST(HttpNameLookup, ReachesAHostByNameThroughLibcurlsResolver) {
    if (std::system("unshare -rnm true >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "this machine allows no user namespaces";
    }
    const auto folder = std::filesystem::temp_directory_path() /
                        ("velka-name-lookup-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(folder);
    const auto hosts = folder / "hosts";
    const auto log = folder / "log";
    std::ofstream(hosts) << "127.0.0.1 localhost\n127.0.0.1 " << kName << "\n";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string inner = "ip link set lo up && mount --bind " + quoted(hosts) + " /etc/hosts && exec " +
                              quoted(self) +
                              " --gtest_also_run_disabled_tests"
                              " --gtest_filter=HttpNameLookup.DISABLED_InsideTheNamespace";
    const std::string command = "unshare -rnm sh -c " + quoted(inner) + " >" + quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << read_all(log);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velka::net
