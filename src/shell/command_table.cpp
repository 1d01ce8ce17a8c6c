/*
 * Declares the 15 commands the page can call, each as a CommandSpec that pairs a name with its
 * argument list and an immediate or task body. find_command resolves a name to its spec, and
 * command_table exposes them all. The lambda bodies turn AppState and checked CommandArgs into
 * calls to the session, games, update and shell functions. When an AppState member a body needs
 * was not set at start-up, the body answers through unbuilt_task_command instead.
 */
#include "shell/command_table.hpp"

#include "games/detect_games.hpp"
#include "games/server_latency.hpp"
#include "games/server_launch.hpp"
#include "session/account_commands.hpp"
#include "session/api_gateway.hpp"
#include "session/sign_in.hpp"
#include "shell/app_info.hpp"
#include "shell/diagnostics.hpp"
#include "shell/encode_avatar.hpp"
#include "shell/site_link_commands.hpp"
#include "shell/unbuilt_command.hpp"
#include "shell/update_commands.hpp"

#include <algorithm>
#include <array>

namespace velka::shell {

namespace {

// State entries are skipped by the reader; they mark which AppState members a command uses.
constexpr ArgSpec kTokens{"tokens", ArgKind::State};
constexpr ArgSpec kPending{"pending", ArgKind::State};

constexpr ArgSpec kTokensOnly[] = {kTokens};
constexpr ArgSpec kPendingOnly[] = {kPending};
constexpr ArgSpec kSignInArgs[] = {kTokens, {"locale", ArgKind::OptionalText}};
constexpr ArgSpec kOpenSiteArgs[] = {{"path", ArgKind::Text}};
constexpr ArgSpec kApiRequestArgs[] = {kTokens,
                                       {"method", ArgKind::Text},
                                       {"path", ArgKind::Text},
                                       {"body", ArgKind::OptionalJson},
                                       {"headers", ArgKind::OptionalTextMap}};
constexpr ArgSpec kPingServerArgs[] = {kTokens, {"serverId", ArgKind::Text}};
constexpr ArgSpec kOpenCheckoutArgs[] = {{"url", ArgKind::Text}};
constexpr ArgSpec kLaunchServerArgs[] = {
    kTokens, {"serverId", ArgKind::Text}, {"locale", ArgKind::OptionalText}};
// The decoded RGBA payload must be exactly kAvatarRgbaBytes long, or the call is refused before
// encode_avatar_command runs.
constexpr ArgSpec kEncodeAvatarArgs[] = {{"rgba", ArgKind::Base64Bytes, kAvatarRgbaBytes}};
// An empty list: read_arguments loops zero times, so any arguments, even a bytes payload, are
// accepted.
constexpr std::span<const ArgSpec> kNoArgs{};

// app_info never fails, so this reply is always its JSON.
constexpr ImmediateBody kAppInfo = [](AppState&, const CommandArgs&) -> CommandReply { return app_info(); };

// The game commands hand their arguments to the games module, whose coroutines own them.
constexpr TaskBody kDetectGames = [](AppState& state, CommandArgs args) -> asio::awaitable<CommandReply> {
    // Each body checks the optionals it dereferences before using them, because dereferencing an
    // empty one would be undefined.
    if (!state.games) return unbuilt_task_command(state, std::move(args));
    return games::detect_games(*state.games);
};
constexpr TaskBody kLaunchServer = [](AppState& state, CommandArgs args) -> asio::awaitable<CommandReply> {
    if (!state.session || !state.tokens || !state.games) return unbuilt_task_command(state, std::move(args));
    return games::launch_server_command({*state.session, *state.games, state.opener}, state.tokens,
                                        args.text("serverId"), args.optional_text("locale"));
};
constexpr TaskBody kPingServer = [](AppState& state, CommandArgs args) -> asio::awaitable<CommandReply> {
    if (!state.session || !state.tokens) return unbuilt_task_command(state, std::move(args));
    return games::ping_server_command(state.ping.get(), *state.session, state.tokens, args.text("serverId"));
};

// The session commands hand their arguments to the session module, whose coroutines own them.
constexpr TaskBody kSignIn = [](AppState& state, CommandArgs args) -> asio::awaitable<CommandReply> {
    if (!state.session || !state.tokens) return unbuilt_task_command(state, std::move(args));
    return session::sign_in(*state.session, state.tokens, args.optional_text("locale"));
};
constexpr TaskBody kSignOut = [](AppState& state, CommandArgs args) -> asio::awaitable<CommandReply> {
    if (!state.session || !state.tokens) return unbuilt_task_command(state, std::move(args));
    return session::sign_out(*state.session, state.tokens);
};
constexpr TaskBody kAuthStatus = [](AppState& state, CommandArgs args) -> asio::awaitable<CommandReply> {
    if (!state.session || !state.tokens) return unbuilt_task_command(state, std::move(args));
    return session::auth_status(*state.session, state.tokens);
};
constexpr TaskBody kApiRequest = [](AppState& state, CommandArgs args) -> asio::awaitable<CommandReply> {
    if (!state.session || !state.tokens) return unbuilt_task_command(state, std::move(args));
    return session::api_request(*state.session, state.tokens, args.text("method"), args.text("path"),
                                args.optional_json("body"), args.optional_text_map("headers"));
};
constexpr TaskBody kCancelSignIn = [](AppState& state, CommandArgs args) -> asio::awaitable<CommandReply> {
    // cancel_sign_in needs only the session services, not the token store.
    if (!state.session) return unbuilt_task_command(state, std::move(args));
    return session::cancel_sign_in(*state.session);
};

// The order is not name order; find_command scans linearly, so the order only decides comparison
// order. These are the same 15 names that application_commands lists in name order, and the two
// lists must stay in step.
constexpr std::array<CommandSpec, 15> kCommands = {{
    {"sign_in", kSignInArgs, kSignIn},
    {"app_info", kNoArgs, kAppInfo},
    {"sign_out", kTokensOnly, kSignOut},
    {"open_site", kOpenSiteArgs, ImmediateBody{&open_site_command}},
    {"auth_status", kTokensOnly, kAuthStatus},
    {"api_request", kApiRequestArgs, kApiRequest},
    {"ping_server", kPingServerArgs, kPingServer},
    {"diagnostics", kTokensOnly, TaskBody{&diagnostics_command}},
    {"detect_games", kNoArgs, kDetectGames},
    {"check_update", kPendingOnly, TaskBody{&check_update_command}},
    {"open_checkout", kOpenCheckoutArgs, ImmediateBody{&open_checkout_command}},
    {"launch_server", kLaunchServerArgs, kLaunchServer},
    {"encode_avatar", kEncodeAvatarArgs, TaskBody{&encode_avatar_command}},
    {"cancel_sign_in", kNoArgs, kCancelSignIn},
    {"install_update", kPendingOnly, TaskBody{&install_update_command}},
}};

// find_command rejects other lengths before it compares any name.
static_assert(std::all_of(kCommands.begin(), kCommands.end(), [](const CommandSpec& spec) {
    // A name outside these bounds could never be found, because find_command rejects it by length
    // before comparing.
    return spec.name.size() >= kShortestCommandName && spec.name.size() <= kLongestCommandName;
}));

}  // namespace

// A view of the static array, valid for the whole process.
std::span<const CommandSpec> command_table() {
    return kCommands;
}

const CommandSpec* find_command(std::string_view name) {
    // A length check first, so an over-long or too-short name costs no string comparisons.
    if (name.size() < kShortestCommandName || name.size() > kLongestCommandName) return nullptr;
    for (const CommandSpec& spec : kCommands) {
        // Comparing sizes first skips the content comparison for most specs.
        if (spec.name.size() == name.size() && spec.name == name) return &spec;
    }
    return nullptr;
}

}  // namespace velka::shell
