/*
 * Turns a player's choice of server into one of three outcomes: an address to type in, a note that
 * Steam or the game is missing, or a Steam connect URI handed to the system. launch_server checks
 * the id and fetches the launch descriptor through the API gateway. It then requires the
 * descriptor to name the same server and yield an address before deciding anything. Only the Steam
 * path runs game detection and the opener. Each of the four decisions is reported, while errors
 * raised before a decision are not. launch_server_command turns the outcome into JSON for the
 * command layer.
 */
#include "games/server_launch.hpp"

#include "core/supported_locale.hpp"
#include "games/detect_games.hpp"
#include "games/launch_address.hpp"
#include "games/server_id.hpp"
#include "runtime/runtime.hpp"
#include "session/api_gateway.hpp"

#include <algorithm>
#include <utility>

namespace velka::games {

namespace {

// What was found for the descriptor's game: nothing to report when Steam and the game are both there.
std::optional<std::string> missing_client(const GameDetection& detection, const std::string& game_id) {
    // The first detected entry with the descriptor's game id decides; a game absent from the list
    // counts as not installed.
    const auto game = std::find_if(detection.games.begin(), detection.games.end(),
                                   [&](const DetectedGame& g) { return g.game_id == game_id; });
    if (detection.steam_found() && game != detection.games.end() && game->installed()) return std::nullopt;
    // A missing Steam outranks the game: with no Steam the answer is "steam" even if the game was
    // found; with Steam but no installed game it is "game".
    return detection.steam_found() ? "game" : "steam";
}

// Starting the scheme's handler may block (a process start, a message to the desktop), so it runs on
// the blocking pool. Its failure text is of no use here and is dropped.
asio::awaitable<bool> open_on_blocking_pool(const LaunchServices& services, std::string uri) {
    platform::Opener& opener = services.opener;
    try {
        // The URI is moved into the task so that it belongs to it, while the opener is captured by
        // reference and must outlive the blocking call.
        auto open = runtime::run_blocking(services.games.blocking_pool,
                                          [&opener, uri = std::move(uri)] { return opener.open(uri).ok(); });
        co_return co_await std::move(open);
    } catch (...) {
        // An opener that throws has not opened anything.
    }
    // Reached only when scheduling or the opener threw; an open that returned a failure has
    // already produced false above.
    co_return false;
}

}  // namespace

CommandError not_launchable_error(const nlohmann::ordered_json& reply) {
    if (reply.is_object()) {
        const auto error = reply.find("error");
        if (error != reply.end() && error->is_object()) {
            const auto message = error->find("message");
            // get_ref checks the text in place without a copy, so {"error":{"message":""}} falls
            // through to the default message.
            if (message != error->end() && message->is_string() &&
                !message->get_ref<const std::string&>().empty()) {
                return errors::not_launchable(message->get<std::string>());
            }
        }
    }
    // Also reached when the reply is not an object (an array, null) or its "error" is not an
    // object.
    return errors::not_launchable_default();
}

asio::awaitable<Result<LaunchOutcome, CommandError>> launch_server(
    LaunchServices services, std::shared_ptr<session::TokenStore> tokens, std::string server_id,
    std::optional<std::string> locale) {
    // Checked before any request, so an id that fails is_server_id never becomes part of the API
    // path.
    if (!is_server_id(server_id)) co_return fail(errors::bad_server());

    std::optional<std::string> api_locale;
    // Only a locale that supported_locale recognises is forwarded; otherwise the call carries no
    // locale.
    if (const auto known = supported_locale(locale)) api_locale = std::string(*known);
    session::ApiCall call{.tokens = tokens,
                          .method = "GET",
                          .path = "/v1/servers/" + server_id + "/launch",
                          .body = std::nullopt,
                          .locale = std::move(api_locale)};
    auto fetch = session::call_api(services.session, std::move(call));
    auto reply = co_await std::move(fetch);
    if (!reply) co_return fail(std::move(reply).error());
    // The gateway has just deleted the token it sent: the page must learn that the account is gone.
    if (reply->session_ended) co_return fail(errors::session_ended());
    // Any status but 200, other 2xx codes included, counts as a refusal whose message comes from
    // the reply body.
    if (reply->status != 200) co_return fail(not_launchable_error(reply->json));

    auto descriptor = parse_launch_descriptor(nlohmann::json(reply->json));
    // A descriptor for another server than the one asked about is rejected like an unreadable one,
    // so the player is never sent elsewhere.
    if (!descriptor || descriptor->server_id != server_id) co_return fail(errors::bad_descriptor_reply());
    const std::optional<std::string> address = server_address(*descriptor);
    // The address is required before the method is looked at, because every outcome, the
    // missing-client one included, carries it.
    if (!address) co_return fail(errors::bad_descriptor_rule());

    // The manual path needs neither detection nor a URI: it reports and returns the address with
    // the descriptor's note.
    if (descriptor->method == "manual_address") {
        report_launch_requested(services.session, tokens, server_id, "manual_address", services.report_bound);
        co_return ManualLaunch{*address, descriptor->note};
    }

    const std::optional<std::string> uri = steam_connect_uri(*descriptor);
    // Any method other than manual_address is treated as a Steam launch and must yield a connect
    // URI.
    if (!uri) co_return fail(errors::bad_descriptor_rule());

    // Detection runs only after the descriptor passed every check, so a refused or malformed
    // descriptor costs no scan.
    auto detection = co_await run_detection(services.games);
    if (!detection) co_return fail(std::move(detection).error());

    if (auto missing = missing_client(*detection, descriptor->game_id)) {
        spawn_launch_report(services.session, tokens, {server_id, "client_missing", *missing},
                            services.report_bound);
        co_return ClientMissing{*address, std::move(*missing)};
    }

    auto open = open_on_blocking_pool(services, *uri);
    if (!co_await std::move(open)) {
        // The report carries the fixed kOpenFailedDetail, because open_on_blocking_pool discards
        // the opener's own text.
        spawn_launch_report(services.session, tokens, {server_id, "failed", kOpenFailedDetail},
                            services.report_bound);
        co_return fail(errors::open_failed());
    }
    // A successful open is reported with no detail.
    report_launch_requested(services.session, tokens, server_id, std::nullopt, services.report_bound);
    co_return LaunchRequested{*address};
}

asio::awaitable<Result<nlohmann::ordered_json, CommandError>> launch_server_command(
    LaunchServices services, std::shared_ptr<session::TokenStore> tokens, std::string server_id,
    std::optional<std::string> locale) {
    auto launch = launch_server(services, std::move(tokens), std::move(server_id), std::move(locale));
    auto outcome = co_await std::move(launch);
    if (!outcome) co_return fail(std::move(outcome).error());
    co_return to_json(*outcome);
}

}  // namespace velka::games
