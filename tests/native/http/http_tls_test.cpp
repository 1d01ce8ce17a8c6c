#include "http_test_helpers.hpp"
#include "support/test_certificates.hpp"

#include <gtest/gtest.h>

namespace velka::net {
namespace {

using namespace testing;
using test::Reply;
using test::TestCertificateAuthority;
using test::TestHttpServer;

// One CA and server for all cases: making them costs a few openssl runs.
class HttpTlsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ca_ = new TestCertificateAuthority("api.velka.test");
        // The server is built only when the CA was; otherwise server_ stays null and SetUp's
        // assertion ends each test before anything touches it.
        if (ca_->ok()) server_ = new TestHttpServer({.tls = ca_->server_certificate()});
    }
    static void TearDownTestSuite() {
        // Deleting a null pointer does nothing, so teardown also works when the CA or the server
        // was never built.
        delete server_;
        delete ca_;
    }
    void SetUp() override {
        ASSERT_TRUE(ca_->ok()) << ca_->error();
        server_->reply("/health", Reply::json(200, R"({"ok":true})"));
    }

    // The single entry replaces whatever connect_to list test_settings gave, so only this mapping
    // decides where the request goes.
    Fetched fetch_with(Environment environment, std::string connect_to) {
        auto settings = test_settings(std::move(environment));
        settings.connect_to = {std::move(connect_to)};
        const auto client = make_client(std::move(settings));
        return run_on(rt_, fetch(*client, get(server_->url("/health"))));
    }

    static TestCertificateAuthority* ca_;
    static TestHttpServer* server_;
    // Each test gets its own runtime, so no state carries over from one test to the next.
    runtime::Runtime rt_{{.workers = 2, .blocking_threads = 1}};
};

TestCertificateAuthority* HttpTlsTest::ca_ = nullptr;
TestHttpServer* HttpTlsTest::server_ = nullptr;

TEST_F(HttpTlsTest, TrustsTheCertificateStoreNamedByTheEnvironment) {
    // Each variable is tried alone with a fresh client, so the CA file cannot make the directory
    // case pass.
    for (const auto& [variable, value] :
         {std::pair{"SSL_CERT_FILE", ca_->ca_file()}, {"SSL_CERT_DIR", ca_->ca_dir()}}) {
        const auto fetched = fetch_with({{variable, value}}, server_->connect_to_entry());
        EXPECT_FALSE(fetched.send_error) << variable << ": " << fetched.send_error->detail();
        EXPECT_EQ(fetched.status, 200) << variable;
        EXPECT_EQ(fetched.body, R"({"ok":true})") << variable;
    }
}

TEST_F(HttpTlsTest, RefusesAPeerItCannotVerify) {
    // The other host's URL and CONNECT_TO entry reuse the real port, so the connection still
    // reaches this server.
    const std::string port = std::to_string(server_->port());
    struct Case {
        const char* name;
        Environment environment;
        std::string url;
        std::string connect_to;
    };
    const std::vector<Case> cases = {
        // The system's roots do not include the test CA.
        {"unknown CA", {}, server_->url("/health"), server_->connect_to_entry()},
        // The certificate names api.velka.test, not the host the client asked for.
        {"other host name",
         {{"SSL_CERT_FILE", ca_->ca_file()}},
         "https://other.velka.test:" + port + "/health",
         "other.velka.test:" + port + ":127.0.0.1:" + port},
    };
    for (const auto& c : cases) {
        auto settings = test_settings(c.environment);
        settings.connect_to = {c.connect_to};
        const auto client = make_client(std::move(settings));
        const auto fetched = run_on(rt_, fetch(*client, get(c.url)));
        // The assertion guards the dereferences below and stops at the first case that connected.
        ASSERT_TRUE(fetched.send_error) << c.name;
        EXPECT_EQ(fetched.send_error->kind(), TransportErrorKind::sending_request) << c.name;
        EXPECT_EQ(map_transport_error(*fetched.send_error), errors::network()) << c.name;
    }
}

}  // namespace
}  // namespace velka::net
