/*
 * Runs an update check. The configured endpoints are tried in order until one yields a manifest.
 * The manifest's release is kept only when it is newer than the running version and has a package
 * for this platform, and its download address must also pass the update-host rule. The outcome is
 * stored in the shared PendingUpdate, where an installation later takes it, and is summarised as
 * an UpdateCheck for the caller. A check that finds no newer release empties the slot.
 */
#include "update/update_check.hpp"

#include "core/app_constants.hpp"
#include "formats/manifest.hpp"
#include "formats/semver.hpp"
#include "formats/url.hpp"
#include "update/endpoint_template.hpp"
#include "update/platform_key.hpp"
#include "update/update_url_rule.hpp"

namespace velka::update {

namespace {

nlohmann::ordered_json text_or_null(const std::optional<std::string>& text) {
    // A missing text becomes JSON null rather than an absent member, so the object always has the
    // same keys.
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

// The manifest of the first endpoint that answers usefully; nothing when one says 204. Every endpoint
// failing fails the check.
asio::awaitable<Result<std::optional<UpdateManifest>, std::string>> fetch_manifest(
    const Updater& updater, UpdateTransport& transport) {
    std::string last_failure = "no endpoint";
    // Each endpoint failure only records its reason and moves on, so the last endpoint tried
    // decides the failure text.
    for (const auto& endpoint : updater.endpoints) {
        const auto url = net::parse_url(fill_endpoint_template(endpoint, build_endpoint_values()));
        if (!url) {
            last_failure = "endpoint is no URL once filled in";
            continue;
        }
        auto reply = co_await transport.fetch_manifest(url->href());
        if (!reply) {
            last_failure = std::move(reply).error();
            continue;
        }
        // An empty reply (the 204 case) ends the search at once with no manifest, and later
        // endpoints are not asked.
        if (!reply.value()) co_return std::optional<UpdateManifest>{};
        auto manifest = read_manifest(**reply);
        if (!manifest) {
            last_failure = "invalid manifest";
            continue;
        }
        co_return std::optional<UpdateManifest>{std::move(manifest).value()};
    }
    co_return fail(std::move(last_failure));
}

// The release the manifest offers this build: nothing when it is not newer than the running version.
Result<std::optional<AvailableUpdate>, std::string> release_from(UpdateManifest manifest,
                                                                 const Updater& updater) {
    const auto running = parse_semver(app::kVersion);
    // A running version that does not parse also yields no update rather than a failure.
    if (!running || !is_newer_release(manifest.version, *running)) return std::optional<AvailableUpdate>{};
    auto package = choose_package(manifest, build_platform_key());
    // The package is chosen by the operating-system-and-processor key alone.
    if (!package) return fail(std::string("no package for this platform"));
    auto url = net::parse_url(package->url);
    if (!url) return fail(std::string("package URL does not parse"));
    // The install settings are copied from the updater, so the pending release carries everything
    // needed to install it.
    return std::optional<AvailableUpdate>{AvailableUpdate{
        .version = to_string(manifest.version),
        .notes = std::move(manifest.notes),
        .pub_date = std::move(manifest.pub_date),
        .download_url = std::move(url).value(),
        .signature = std::move(package->signature),
        .current_version = std::string(app::kVersion),
        .install = updater.install,
    }};
}

}  // namespace

nlohmann::ordered_json to_json(const UpdateCheck& check) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["configured"] = check.configured;
    json["available"] = check.version.has_value();
    json["version"] = text_or_null(check.version);
    json["notes"] = text_or_null(check.notes);
    return json;
}

asio::awaitable<Result<UpdateCheck, CommandError>> check_update(UpdateCheckRequest request,
                                                                UpdateTransportSource transport_source,
                                                                std::shared_ptr<PendingUpdate> pending) {
    // An unconfigured updater answers at once, without touching the transport or the pending slot.
    if (!request.configured)
        co_return UpdateCheck{.configured = false, .version = std::nullopt, .notes = std::nullopt};
    auto updater = build_updater(request.config, std::move(request.launch_arguments));
    if (!updater) co_return fail(std::move(updater).error());
    // A missing source and a source that returns null both fail as unavailable.
    UpdateTransport* transport = transport_source ? transport_source() : nullptr;
    if (transport == nullptr) co_return fail(errors::updater_unavailable());

    auto manifest = co_await fetch_manifest(updater.value(), *transport);
    // Every fetch failure maps to one generic error, and its detail text is dropped.
    if (!manifest) co_return fail(errors::updater_check_failed());
    std::optional<AvailableUpdate> release;
    if (manifest.value()) {
        auto found = release_from(std::move(*manifest.value()), updater.value());
        if (!found) co_return fail(errors::updater_check_failed());
        release = std::move(found).value();
    }
    // This check runs before replace. A release with a disallowed address therefore fails the
    // check and leaves the slot's earlier content as it was.
    if (release && !is_allowed_update_url(release->download_url, updater->update_host)) {
        co_return fail(errors::updater_unsafe_link());
    }

    UpdateCheck answer;
    if (release) {
        answer.version = release->version;
        answer.notes = release->notes;
    }
    // This also runs when release is empty, clearing any release left by an earlier check.
    pending->replace(std::move(release));
    co_return answer;
}

}  // namespace velka::update
