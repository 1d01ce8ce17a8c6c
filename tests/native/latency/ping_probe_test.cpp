// ping_server end to end against game servers on loopback: measured when the platform itself is local,
// never probed when it is not.

#include "latency_fixture.hpp"
#include "native/probes/scripted_udp_server.hpp"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <thread>

namespace velka::games::testing {
namespace {

using ::velka::testing::Datagram;
using ::velka::testing::ScriptedUdpServer;

// An A2S responder that answers every query with an info reply, or one that never answers.
ScriptedUdpServer::Script answer_info(bool answers) {
    return [answers](const Datagram&) -> std::vector<Datagram> {
        if (!answers) return {};
        return {Datagram{0xFF, 0xFF, 0xFF, 0xFF, 0x49, 0x11, 'v', 0x00}};
    };
}

// A TCP port whose connections the kernel completes and queues; the test takes them from the queue
// without waiting, so it sees exactly the connects that have happened.
class TcpListener {
  public:
    TcpListener() : acceptor_(io_, {asio::ip::address_v4::loopback(), 0}) { acceptor_.non_blocking(true); }
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

    std::size_t take_connections() {
        std::size_t taken = 0;
        for (;;) {
            std::error_code error;
            asio::ip::tcp::socket connection = acceptor_.accept(error);
            if (error) return taken;
            ++taken;
        }
    }

  private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
};

class LocalPlatform : public LatencyFixture, public ::testing::Test {};

TEST_F(LocalPlatform, MeasuresAnA2sResponderAndATcpListenerOnLoopback) {
    ScriptedUdpServer responder(answer_info(true));
    TcpListener listener;
    const std::string a2s_id = "00000000-0000-4000-8000-00000000a25a";
    const std::string tcp_id = "00000000-0000-4000-8000-0000000000cc";
    serve(a2s_id, 200, descriptor(a2s_id, "127.0.0.1", responder.address().port, "a2s").dump());
    serve(tcp_id, 200, descriptor(tcp_id, "127.0.0.1", listener.port(), "tcp").dump());

    const auto a2s = ping(a2s_id);
    ASSERT_TRUE(a2s) << a2s.error().code();
    ASSERT_TRUE(a2s->is_number_unsigned()) << a2s->dump();
    EXPECT_GE(a2s->get<std::uint32_t>(), 1u);
    EXPECT_EQ(responder.received().size(), 3u);  // three probes, no early stop

    const auto tcp = ping(tcp_id);
    ASSERT_TRUE(tcp) << tcp.error().code();
    ASSERT_TRUE(tcp->is_number_unsigned()) << tcp->dump();
    EXPECT_GE(tcp->get<std::uint32_t>(), 1u);
    EXPECT_EQ(listener.take_connections(), 3u);
    EXPECT_EQ(lookups(), (std::vector<std::string>{"127.0.0.1", "127.0.0.1"}));
}

// Probes that nobody answers give up soon.
class SilentServer : public LatencyFixture, public ::testing::Test {
  protected:
    SilentServer() : LatencyFixture("127.0.0.1", 1, std::chrono::milliseconds(20)) {}
};

TEST_F(SilentServer, IsNullAfterThreeAttempts) {
    ScriptedUdpServer silent(answer_info(false));
    serve(kServerId, 200, descriptor(kServerId, "127.0.0.1", silent.address().port, "a2s").dump());
    EXPECT_EQ(ping()->dump(), "null");
    // however long a busy machine takes: ctest's time-out ends a test whose third attempt never comes
    while (silent.received().size() < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(silent.received().size(), 3u);
}

// The API under a name that is not local: its descriptors may name public addresses only.
class RemotePlatform : public LatencyFixture, public ::testing::Test {
  protected:
    RemotePlatform() : LatencyFixture("api.kelu-velka.test") {}
};

TEST_F(RemotePlatform, NeverProbesLoopback) {
    ScriptedUdpServer responder(answer_info(true));
    TcpListener listener;
    struct Case {
        const char* host;
        std::uint16_t port;
        const char* protocol;
    };
    const Case cases[] = {
        {"127.0.0.1", responder.address().port, "a2s"},
        {"127.0.0.1", listener.port(), "tcp"},
        {"::ffff:127.0.0.1", responder.address().port, "a2s"},
        {"::ffff:127.0.0.1", listener.port(), "tcp"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        const std::string id = "00000000-0000-4000-8000-00000000000" + std::to_string(n++);
        serve(id, 200, descriptor(id, c.host, c.port, c.protocol).dump());
        EXPECT_EQ(ping(id)->dump(), "null");
        EXPECT_EQ(fetches(id), 1u);
    }
    EXPECT_EQ(lookups().size(), std::size(cases));
    EXPECT_TRUE(responder.received().empty());
    EXPECT_EQ(listener.take_connections(), 0u);
}

}  // namespace
}  // namespace velka::games::testing
