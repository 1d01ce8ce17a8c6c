/*
 * Runs the test update host in a forked child. The constructor makes two pipes and forks. The
 * child builds each package with its signature and manifest, starts a TLS server, and reports its
 * port and public key over one pipe. It then blocks reading the other pipe until the parent closes
 * it. The parent reads the report to its end and keeps the write end of the second pipe, which the
 * destructor closes before waiting for the child.
 */
#include "forked_update_host.hpp"

#include "support/test_http_server.hpp"
#include "update/platform_key.hpp"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <sstream>

namespace velka::update::testing {

namespace {

constexpr std::string_view kHost = "updates.kelu-velka.gg";

std::string url(std::string_view path) {
    return "https://" + std::string(kHost) + std::string(path);
}

// Fills whole eight-byte words from a fixed-seed generator, so the package is the same on every
// run and does not compress. A tail shorter than a word stays zero: a size of 12 gets one word and
// then four zero bytes.
std::string make_package(std::uint64_t size) {
    std::string package(size, '\0');
    std::mt19937_64 random(42);
    for (std::uint64_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t word = random();
        std::memcpy(package.data() + i, &word, 8);
    }
    // The MZ start is what detection reads as an executable installer; a package under two bytes
    // gets no mark.
    if (size >= 2) {
        package[0] = 'M';
        package[1] = 'Z';
    }
    return package;
}

// The child: serves every package and its manifest, reports "<port>\n<public key>\n" on `report`, and
// ends when `alive` reaches its end (the parent closed it or ended).
[[noreturn]] void serve(const std::vector<HostedPackage>& packages,
                        const test::ServerCertificate& certificate, int report, int alive) {
    // The key is made inside the child, and only its public part leaves, through the report pipe.
    const auto key = make_key_pair({1, 2, 3, 4, 5, 6, 7, 8});
    test::TestHttpServer server({.tls = certificate, .threads = 2, .record_requests = false});
    for (const auto& hosted : packages) {
        auto package = make_package(hosted.size);
        const std::string package_path = "/velka-launcher/artifacts/" + hosted.name + ".exe";
        const auto signature = encode_file(signature_lines(
            key, as_bytes(package), hosted.algorithm, "timestamp:1700000000\tfile:package\tversion:0.1.4"));
        nlohmann::json platforms = nlohmann::json::object();
        platforms[build_platform_key()] = {{"url", url(package_path)}, {"signature", signature}};
        server.reply(
            "/" + hosted.name + "/latest.json",
            test::Reply::json(200, nlohmann::json{{"version", "0.1.4"}, {"platforms", platforms}}.dump()));
        auto reply = test::Reply::text(200, std::move(package));
        reply.header("Content-Type", "application/octet-stream");
        // With no announced length the reply is sent chunked in 64 KiB pieces, so the client
        // cannot learn the size up front.
        if (!hosted.announce_length) reply.chunked(64 * 1024);
        server.reply(package_path, std::move(reply));
    }
    const std::string line = std::to_string(server.port()) + "\n" + encode_file(public_key_lines(key)) + "\n";
    // If the write is short the child exits with status 1; the parent then reads an incomplete
    // report and records an error.
    if (write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(1);
    // Closing the write end lets the parent's read loop reach end of file.
    close(report);
    char byte = 0;
    // read returns 0 once the parent closes its end or exits, and -1 on error; either one ends the
    // wait.
    while (read(alive, &byte, 1) > 0) {
    }
    // _Exit leaves without running the destructors or exit handlers of the state copied by fork.
    std::_Exit(0);
}

}  // namespace

ForkedUpdateHost::ForkedUpdateHost(std::vector<HostedPackage> packages) : ca_(std::string(kHost)) {
    if (!ca_.ok()) {
        error_ = "test CA: " + ca_.error();
        return;
    }
    int report[2];
    int alive[2];
    if (pipe(report) != 0 || pipe(alive) != 0) {
        error_ = "pipe failed";
        return;
    }
    child_ = fork();
    if (child_ < 0) {
        error_ = "fork failed";
        return;
    }
    // Each process closes the ends it does not use, so that each pipe keeps a single writer. serve
    // never returns.
    if (child_ == 0) {
        close(report[0]);
        close(alive[1]);
        serve(packages, ca_.server_certificate(), report[1], alive[0]);
    }
    // Unless the parent closes its copy of the report pipe's write end, the read loop below would
    // never reach end of file.
    close(report[1]);
    close(alive[0]);
    alive_ = alive[1];
    std::string reported;
    char buffer[4096];
    // Reads until end of file, which arrives once the child has written and closed its end, or has
    // exited.
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        reported.append(buffer, static_cast<std::size_t>(n));
    close(report[0]);
    std::istringstream lines(reported);
    // Both lines must be present; a child that exited early leaves an empty report, and so an
    // error.
    if (!std::getline(lines, port_) || !std::getline(lines, public_key_))
        error_ = "the update host did not start";
}

// Closing the pipe ends the child's wait, and waitpid then reaps it, so destruction blocks until
// the child has exited.
ForkedUpdateHost::~ForkedUpdateHost() {
    if (alive_ >= 0) close(alive_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
}

UpdateTransportSettings ForkedUpdateHost::transport_settings(UpdateTransportLimits limits) const {
    UpdateTransportSettings settings;
    settings.limits = limits;
    const std::string ca_file = ca_.ca_file();
    settings.environment = [ca_file](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "SSL_CERT_FILE") return ca_file;
        return std::nullopt;
    };
    // port_ is the text the child reported, used as it stands.
    settings.connect_to = {std::string(kHost) + ":443:127.0.0.1:" + port_};
    return settings;
}

// Each package has its own manifest path, but all of them share the child's single public key.
UpdaterConfig ForkedUpdateHost::config(const std::string& name) const {
    return UpdaterConfig{
        .endpoints = {url("/" + name + "/latest.json")},
        .pubkey = public_key_,
        .require_signed_version = true,
        .install_mode = "passive",
    };
}

}  // namespace velka::update::testing
