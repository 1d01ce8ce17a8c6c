#pragma once
// An update host on loopback for the check and the installation: a TLS test server whose certificate
// names the build's update host, an updater transport that trusts only the test CA and reaches that host
// on loopback through its own connect-to mapping (no name is resolved), a signing key made now, and a
// runtime to run the tasks on.

#include "signing_fixture.hpp"
#include "support/test_certificates.hpp"
#include "support/test_http_server.hpp"

#include "runtime/runtime.hpp"
#include "update/pending_update.hpp"
#include "update/update_transport.hpp"
#include "update/updater.hpp"

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velka::update::testing {

inline constexpr std::string_view kUpdateHost = "updates.kelu-velka.gg";
inline constexpr std::string_view kManifestPath = "/velka-launcher/latest.json";

class UpdateHostFixture {
  public:
    explicit UpdateHostFixture(UpdateTransportLimits limits = {});
    ~UpdateHostFixture() { runtime_.stop(); }

    test::TestHttpServer& server() { return *server_; }
    UpdateTransport* transport() { return transport_.get(); }
    UpdateTransportSource transport_source() {
        return [this] { return transport(); };
    }
    runtime::Runtime& runtime() { return runtime_; }
    const std::shared_ptr<PendingUpdate>& pending() { return pending_; }

    // The updater settings of a build whose update host is this server, signed with this fixture's key.
    UpdaterConfig config() const;
    const TestKeyPair& key() const { return key_; }
    std::string public_key_text() const;

    // "https://updates.kelu-velka.gg" + path: the address as the launcher names it.
    static std::string url(std::string_view path);

    // The signature text (base64 of the file) of `package`, with "version:<version>" in its trusted
    // comment.
    std::string sign(std::string_view package, std::string_view version) const;

    // A per-platform manifest of `version` for this build's platform key.
    static std::string manifest(std::string_view version, std::string_view package_url,
                                std::string_view signature, std::string_view notes = "Fixes");

    // Runs a task on the runtime and waits for its result.
    template <class T>
    T run(asio::awaitable<T> task) {
        std::optional<T> result;
        asio::co_spawn(runtime_.executor(), keep(std::move(task), &result), asio::use_future).get();
        return std::move(*result);
    }

  private:
    // The result's type need not be default-constructible; what the task needs travels as parameters.
    template <class T>
    static asio::awaitable<void> keep(asio::awaitable<T> task, std::optional<T>* result) {
        result->emplace(co_await std::move(task));
    }

    test::TestCertificateAuthority ca_{std::string(kUpdateHost)};
    std::unique_ptr<test::TestHttpServer> server_;
    std::unique_ptr<UpdateTransport> transport_;
    TestKeyPair key_;
    std::shared_ptr<PendingUpdate> pending_ = std::make_shared<PendingUpdate>();
    runtime::Runtime runtime_{{.workers = 2, .blocking_threads = 2}};
};

}  // namespace velka::update::testing
