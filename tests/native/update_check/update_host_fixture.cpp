/*
 * Sets up the loopback update host for the update-check tests. The constructor checks the test
 * certificate authority and starts a TLS server with its certificate. It then creates an update
 * transport that trusts only that authority and sends the update host's name to the server's local
 * port. config, sign and manifest then produce updater settings, signatures and manifest JSON, all
 * tied to the one key pair made from fixed input.
 */
#include "update_host_fixture.hpp"

#include "update/platform_key.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velka::update::testing {

// A certificate authority that failed to set up throws here, before any server starts.
UpdateHostFixture::UpdateHostFixture(UpdateTransportLimits limits)
    : key_(make_key_pair({1, 2, 3, 4, 5, 6, 7, 8})) {
    if (!ca_.ok()) throw std::runtime_error("test CA: " + ca_.error());
    server_ = std::make_unique<test::TestHttpServer>(test::TestHttpServer::Options{
        .tls = ca_.server_certificate(), .threads = 2, .record_requests = true});
    const std::string ca_file = ca_.ca_file();
    UpdateTransportSettings settings;
    settings.limits = limits;
    // Only the test CA, and no proxy of the machine running the tests.
    settings.environment = [ca_file](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "SSL_CERT_FILE") return ca_file;
        return std::nullopt;
    };
    // The mapping has the form host:443:address:port. The server's port is known only once it
    // runs, which is why server_ is created before the transport.
    settings.connect_to = {std::string(kUpdateHost) + ":443:127.0.0.1:" + std::to_string(server_->port())};
    auto transport = UpdateTransport::create(std::move(settings));
    if (!transport) throw std::runtime_error("update transport: " + transport.error());
    // transport_ is set only on success, because a failure has already thrown; a constructed
    // fixture therefore always has a transport.
    transport_ = std::move(transport).value();
}

UpdaterConfig UpdateHostFixture::config() const {
    return UpdaterConfig{
        .endpoints = {url(kManifestPath)},
        .pubkey = public_key_text(),
        .require_signed_version = true,
        .install_mode = "passive",
    };
}

std::string UpdateHostFixture::public_key_text() const {
    return encode_file(public_key_lines(key_));
}

std::string UpdateHostFixture::url(std::string_view path) {
    return "https://" + std::string(kUpdateHost) + std::string(path);
}

// Signs the package bytes with the prehashed algorithm. The trusted comment embeds the given
// version, which need not match what a manifest announces.
std::string UpdateHostFixture::sign(std::string_view package, std::string_view version) const {
    const std::string comment = "timestamp:1700000000\tfile:package\tversion:" + std::string(version);
    return encode_file(signature_lines(key_, as_bytes(package), Algorithm::prehashed, comment));
}

std::string UpdateHostFixture::manifest(std::string_view version, std::string_view package_url,
                                        std::string_view signature, std::string_view notes) {
    nlohmann::json platforms = nlohmann::json::object();
    // Only this build's platform key gets an entry, holding the package URL and its signature
    // text.
    platforms[build_platform_key()] = {{"url", package_url}, {"signature", signature}};
    return nlohmann::json{{"version", version},
                          {"notes", notes},
                          {"pub_date", "2025-01-10T12:00:00Z"},
                          {"platforms", platforms}}
        .dump();
}

}  // namespace velka::update::testing
