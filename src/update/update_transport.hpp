#pragma once
// The updater's own HTTPS client: the manifest request and the package download. It is separate from
// the launcher's platform client because its needs differ: it follows redirects (to https only), and
// both requests are bounded so that a stalled or hostile update host can neither hang later checks nor
// exhaust memory.

#include "core/result.hpp"
#include "net/http_client.hpp"

#include <asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velka::update {

struct UpdateTransportLimits {
    // The manifest request as a whole, redirects included.
    std::chrono::milliseconds manifest_time_limit{60'000};
    std::size_t manifest_max_bytes = 1024 * 1024;
    std::size_t package_max_bytes = std::size_t{1024} * 1024 * 1024;
    // The package may take long on a slow line, but never stall: connecting is bounded, and a transfer
    // slower than the low-speed limit for its whole period ends.
    std::chrono::milliseconds connect_timeout{30'000};
    std::size_t low_speed_bytes_per_second = 1024;
    std::chrono::seconds low_speed_period{60};
    std::size_t max_redirects = 10;
};

struct UpdateTransportSettings {
    UpdateTransportLimits limits;
    // Proxy and certificate-store variables, read once when the transport is built.
    net::EnvironmentLookup environment = net::process_environment();
    // libcurl CONNECT_TO entries; only tests set them, to reach a named TLS host on loopback.
    std::vector<std::string> connect_to;
};

// What the manifest request gave: nothing for 204 (no update is published for this build), else the
// body of a 2xx reply.
using ManifestReply = std::optional<std::string>;

// Takes the package's body piece by piece as it arrives; false stops the download.
using PackageSink = std::function<asio::awaitable<bool>(std::string piece)>;

class UpdateTransport {
  public:
    // The error text says what could not be set up.
    static Result<std::unique_ptr<UpdateTransport>, std::string> create(UpdateTransportSettings settings);

    // GET with "Accept: application/json". Fails on a transport error, a status outside 200..299, an
    // unfollowable redirect, a body over the limit or the time limit. The text is for diagnostics only.
    asio::awaitable<Result<ManifestReply, std::string>> fetch_manifest(std::string url);

    // GET with "Accept: application/octet-stream"; hands the body of a 2xx reply to `sink` as it
    // arrives, within the size limit (an announced length over it fails before any byte is taken, and a
    // body that grows past it ends the download). Fails on the same grounds as the manifest request
    // (but for the time limit: see UpdateTransportLimits) and when the sink stops.
    asio::awaitable<Result<Ok, std::string>> download_package(std::string url, PackageSink sink);

  private:
    UpdateTransport(UpdateTransportLimits limits, std::unique_ptr<net::HttpClient> manifest_client,
                    std::unique_ptr<net::HttpClient> package_client);

    UpdateTransportLimits limits_;
    std::unique_ptr<net::HttpClient> manifest_client_;
    std::unique_ptr<net::HttpClient> package_client_;
};

// The updater's user agent: the update component and its version.
std::string updater_user_agent();

// The process-wide transport with the production settings, built on first use; nothing when it could
// not be built (then no check or download can run).
UpdateTransport* update_transport();

// Where a check or an installation gets its transport, asked only once a request is due.
using UpdateTransportSource = std::function<UpdateTransport*()>;

}  // namespace velka::update
