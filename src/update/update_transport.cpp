/*
 * Two HTTP clients share the user agent, the environment and the connect-to entries. The manifest
 * client is bounded by the manifest time limit as a whole; the package client has a 24-hour total
 * plus connect and low-speed bounds. Both requests go through get_following_redirects. The
 * manifest body is read in one piece under its byte limit, while the package is pulled piece by
 * piece and handed to the sink until an empty piece marks its end. update_transport builds one
 * process-wide instance the first time it is asked.
 */
#include "update/update_transport.hpp"

#include "core/app_constants.hpp"
#include "update/redirecting_get.hpp"

namespace velka::update {

namespace {

// Long enough for any package at the low-speed limit's pace; the low-speed limit is what ends a stall.
constexpr std::chrono::milliseconds kPackageTotalLimit = std::chrono::hours(24);

net::HttpClientSettings client_settings(const UpdateTransportSettings& settings,
                                        std::chrono::milliseconds total) {
    net::HttpClientSettings client;
    client.user_agent = updater_user_agent();
    client.total_timeout = total;
    client.environment = settings.environment;
    client.connect_to = settings.connect_to;
    return client;
}

// A body over the limit is reported as such; any other body failure carries the transport's own
// detail text.
std::string body_failure(const net::BodyError& error) {
    return error.is_too_large() ? std::string("body over the size limit") : error.transport().detail();
}

std::string status_failure(int status) {
    return "status " + std::to_string(status);
}

}  // namespace

std::string updater_user_agent() {
    return "kelu-velka-updater/" + std::string(app::kVersion);
}

// If either client cannot be built, the whole transport fails with that client's error text, so a
// transport that exists always holds both clients.
Result<std::unique_ptr<UpdateTransport>, std::string> UpdateTransport::create(
    UpdateTransportSettings settings) {
    auto manifest_client =
        net::HttpClient::create(client_settings(settings, settings.limits.manifest_time_limit));
    if (!manifest_client) return fail(std::move(manifest_client).error());
    auto package_settings = client_settings(settings, kPackageTotalLimit);
    package_settings.connect_timeout = settings.limits.connect_timeout;
    package_settings.low_speed_bytes_per_second = settings.limits.low_speed_bytes_per_second;
    package_settings.low_speed_period = settings.limits.low_speed_period;
    auto package_client = net::HttpClient::create(std::move(package_settings));
    if (!package_client) return fail(std::move(package_client).error());
    return std::unique_ptr<UpdateTransport>(new UpdateTransport(
        settings.limits, std::move(manifest_client).value(), std::move(package_client).value()));
}

UpdateTransport::UpdateTransport(UpdateTransportLimits limits,
                                 std::unique_ptr<net::HttpClient> manifest_client,
                                 std::unique_ptr<net::HttpClient> package_client)
    : limits_(limits),
      manifest_client_(std::move(manifest_client)),
      package_client_(std::move(package_client)) {}

asio::awaitable<Result<ManifestReply, std::string>> UpdateTransport::fetch_manifest(std::string url) {
    // The deadline is a single point fixed before the first request, so every redirect spends from
    // the same manifest time budget rather than getting a fresh one.
    RedirectingGet request{
        .url = std::move(url),
        .headers = {{"Accept", "application/json"}},
        .deadline = std::chrono::steady_clock::now() + limits_.manifest_time_limit,
        .max_redirects = limits_.max_redirects,
    };
    auto sent = co_await get_following_redirects(*manifest_client_, std::move(request));
    if (!sent) co_return fail(std::move(sent).error());
    auto& reply = sent.value();
    // 204 is tested before the general 2xx check so that it yields an empty optional (nothing
    // published) rather than an empty body string.
    if (reply.status() == 204) co_return ManifestReply{};
    if (reply.status() < 200 || reply.status() > 299) co_return fail(status_failure(reply.status()));
    auto body = co_await reply.read_body(limits_.manifest_max_bytes);
    if (!body) co_return fail(body_failure(body.error()));
    co_return ManifestReply{std::move(body).value()};
}

asio::awaitable<Result<Ok, std::string>> UpdateTransport::download_package(std::string url,
                                                                           PackageSink sink) {
    // No deadline here: a long download is ended instead by the package client's connect and
    // low-speed limits and its 24-hour total.
    RedirectingGet request{
        .url = std::move(url),
        .headers = {{"Accept", "application/octet-stream"}},
        .deadline = std::nullopt,
        .max_redirects = limits_.max_redirects,
    };
    auto sent = co_await get_following_redirects(*package_client_, std::move(request));
    if (!sent) co_return fail(std::move(sent).error());
    auto& reply = sent.value();
    if (reply.status() < 200 || reply.status() > 299) co_return fail(status_failure(reply.status()));
    for (;;) {
        // The size limit goes with every read; an empty piece is the end of the body and the
        // loop's only successful exit.
        auto piece = co_await reply.read_piece(limits_.package_max_bytes);
        if (!piece) co_return fail(body_failure(piece.error()));
        if (piece->empty()) co_return Ok{};
        // Named: GCC 12 may destroy temporaries inside a co_await expression twice.
        auto keep = sink(std::move(piece).value());
        // A sink that answers false, such as a failed disk write, ends the download as a failure.
        if (!co_await std::move(keep)) co_return fail(std::string("the package could not be kept"));
    }
}

UpdateTransport* update_transport() {
    // Built once and never destroyed, like the platform client: a check may still be running when the
    // process ends.
    static UpdateTransport* const transport = []() -> UpdateTransport* {
        // Empty settings mean the default limits and the process environment; a failed build is
        // kept as null by the static initialiser, so it is never retried.
        auto created = UpdateTransport::create({});
        return created ? std::move(created).value().release() : nullptr;
    }();
    return transport;
}

}  // namespace velka::update
