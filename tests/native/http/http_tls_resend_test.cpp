// The keep-alive race over TLS: what a server sends on a pooled connection as it ends it decides whether
// an idempotent request goes out again. TLS's own traffic (a close_notify alert, a session ticket) is no
// reply, so the request goes out once more on a fresh connection; a reply begun in application data,
// however short, means the server got the request, so it does not.
#include "http_test_helpers.hpp"
#include "support/test_certificates.hpp"
#include "tls_goodbye_server.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka::net {
namespace {

using namespace testing;
using Goodbye = TlsGoodbyeServer::Goodbye;

struct GoodbyeCase {
    const char* name;
    Goodbye goodbye;
    bool sent_again;
};

const std::vector<GoodbyeCase> kGoodbyes = {
    {"close_notify", Goodbye::close_notify, true},
    {"a session ticket, then close_notify", Goodbye::ticket_then_close_notify, true},
    {"a status line cut short, then close_notify", Goodbye::cut_then_close_notify, false},
    {"a status line cut short, then the end of the stream", Goodbye::cut_then_end_of_stream, false},
};

struct VersionCase {
    const char* name;
    int max_version;
};

const std::vector<VersionCase> kVersions = {{"TLS 1.3", TLS1_3_VERSION}, {"TLS 1.2", TLS1_2_VERSION}};

// One row: a request on the pooled connection of a server that then ends it so. The server counts the
// request's sendings.
void expect_outcome(const test::TestCertificateAuthority& ca, const VersionCase& version,
                    const GoodbyeCase& c, const std::string& method) {
    runtime::Runtime rt{{.workers = 2, .blocking_threads = 1}};
    TlsGoodbyeServer server(ca.server_certificate(), c.goodbye, version.max_version);
    auto settings = test_settings({{"SSL_CERT_FILE", ca.ca_file()}});
    settings.connect_to = {server.connect_to_entry()};
    const auto client = make_client(std::move(settings));
    const auto warm = run_on(rt, fetch(*client, get(server.url("/warm"))));
    ASSERT_EQ(warm.status, 200) << (warm.send_error ? warm.send_error->detail() : "");

    HttpRequest request = get(server.url("/pooled"));
    request.method = method;
    const auto fetched = run_on(rt, fetch(*client, std::move(request)));

    std::vector<TlsGoodbyeServer::Arrival> pooled;
    for (const auto& arrival : server.arrivals()) {
        if (arrival.target == "/pooled") pooled.push_back(arrival);
    }
    ASSERT_FALSE(pooled.empty());
    EXPECT_EQ(pooled[0].connection, 1u);
    for (const auto& arrival : pooled) EXPECT_EQ(arrival.method, method);
    if (c.sent_again) {
        EXPECT_FALSE(fetched.send_error) << fetched.send_error->detail();
        EXPECT_EQ(fetched.status, 200);
        ASSERT_EQ(pooled.size(), 2u);
        EXPECT_EQ(pooled[1].connection, 2u);
    } else {
        ASSERT_TRUE(fetched.send_error) << "status " << fetched.status;
        EXPECT_EQ(map_transport_error(*fetched.send_error), errors::network());
        EXPECT_EQ(pooled.size(), 1u);
    }
}

TEST(HttpTlsResend, APooledRequestGoesOutAgainOnlyWhenNoApplicationDataCameBack) {
    const test::TestCertificateAuthority ca("api.velka.test");
    ASSERT_TRUE(ca.ok()) << ca.error();
    for (const auto& version : kVersions) {
        for (const auto& c : kGoodbyes) {
            // TLS 1.2 has no session ticket after the handshake.
            if (c.goodbye == Goodbye::ticket_then_close_notify && version.max_version != TLS1_3_VERSION)
                continue;
            for (const std::string method : {"GET", "HEAD"}) {
                SCOPED_TRACE(std::string(version.name) + ", " + c.name + ", " + method);
                expect_outcome(ca, version, c, method);
            }
        }
    }
}

}  // namespace
}  // namespace velka::net
