#include "session/sign_in.hpp"

#include "runtime/runtime.hpp"
#include "session/callback_listener.hpp"
#include "session/code_exchange.hpp"
#include "session/crypto.hpp"
#include "session/pkce.hpp"
#include "session/revoke.hpp"
#include "session/sign_in_page.hpp"
#include "session/token_tasks.hpp"

#include <asio/co_spawn.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

namespace velka::session {
namespace {

using asio::ip::tcp;

// What the browser part of the flow ends with: the token, and the channel on which the browser tab
// waits to hear whether the sign-in completed.
struct BrowserSignIn {
    std::string token;
    runtime::OneShotSender<bool> verdict;
};

CallbackTimings callback_timings(const SessionTimings& timings) {
    return {.read_deadline = timings.callback_read,
            .verdict_wait = timings.verdict_wait,
            .drain = timings.reply_drain,
            .drain_bytes = timings.reply_drain_bytes,
            .backoff_first = timings.accept_backoff_first,
            .backoff_max = timings.accept_backoff_max};
}

Result<tcp::acceptor, CommandError> open_listener(const asio::any_io_executor& executor) {
    tcp::acceptor listener(executor);
    asio::error_code error;
    listener.open(tcp::v4(), error);
    if (!error) listener.bind({asio::ip::address_v4::loopback(), 0}, error);
    if (!error) listener.listen(128, error);
    if (error) return fail(errors::loopback_open());
    return listener;
}

// The opener may block while it starts the browser: off the async workers.
asio::awaitable<bool> open_in_browser(const SessionServices& services, std::string url) {
    platform::Opener& opener = services.opener;
    auto open = [&opener, url = std::move(url)] { return opener.open(url).ok(); };
    try {
        co_return co_await runtime::run_blocking(services.blocking, std::move(open));
    } catch (...) {
        co_return false;
    }
}

// From the configuration check to the code exchange. `callbacks` is the flow's own: it outlives this
// coroutine, so that codes still queued wait until the flow lets go of them.
asio::awaitable<Result<BrowserSignIn, CommandError>> sign_in_in_browser(
    const SessionServices& services, std::optional<std::string> locale, CancelReceiver& cancel,
    std::optional<CallbackReceiver>& callbacks, asio::any_io_executor handlers) {
    if (services.endpoints.config_error) co_return fail(*services.endpoints.config_error);

    auto listener = open_listener(co_await asio::this_coro::executor);
    if (!listener) co_return fail(std::move(listener).error());
    asio::error_code error;
    const auto local = listener->local_endpoint(error);
    if (error) co_return fail(errors::loopback_port());
    const std::string redirect_uri = "http://127.0.0.1:" + std::to_string(local.port()) + "/callback";

    const PkcePair pkce = pkce_pair();
    auto state = std::make_shared<const std::string>(random_urlsafe(24));
    const SignInPageQuery query{.redirect_uri = redirect_uri,
                                .code_challenge = pkce.challenge,
                                .state = *state,
                                .device = device_label(services.environment)};
    auto page = sign_in_page_url(services.endpoints.web_base, locale, query);
    if (!page) co_return fail(errors::config_web_base());
    if (!co_await open_in_browser(services, std::move(page).value())) co_return fail(errors::browser());

    auto [sender, receiver] = runtime::make_bounded_channel<CallbackMessage>(kCallbackChannelCapacity);
    callbacks.emplace(std::move(receiver));
    const auto deadline = std::chrono::steady_clock::now() + services.timings.sign_in_wait;
    auto wait = wait_for_callback(std::move(listener).value(), *callbacks, std::move(sender), state, cancel,
                                  deadline, callback_timings(services.timings), std::move(handlers));
    CallbackWaitOutcome waited = co_await std::move(wait);
    if (auto* end = std::get_if<CallbackWaitEnd>(&waited)) {
        co_return fail(*end == CallbackWaitEnd::cancelled ? errors::cancelled() : errors::timeout());
    }
    auto message = std::get<CallbackMessage>(std::move(waited));
    if (auto* refused = std::get_if<CommandError>(&message)) co_return fail(std::move(*refused));
    CallbackCode callback = std::get<CallbackCode>(std::move(message));

    auto exchange = exchange_code(services, std::move(callback.code), pkce.verifier, redirect_uri, cancel);
    ExchangeOutcome exchanged = co_await std::move(exchange);
    if (std::holds_alternative<ExchangeCancelled>(exchanged)) co_return fail(errors::cancelled());
    if (auto* failed = std::get_if<CommandError>(&exchanged)) co_return fail(std::move(*failed));
    co_return BrowserSignIn{std::get<std::string>(std::move(exchanged)), std::move(callback.reply)};
}

// The browser part with its release: whatever the outcome, the queued callbacks, the cancel receiver,
// the cancel slot and then the flag are let go of, in that order (cancel_sign_in relies on it). It runs
// on a strand of its own (its waits are races); nothing when it could not complete at all.
asio::awaitable<std::optional<Result<BrowserSignIn, CommandError>>> browser_part(
    const SessionServices& services, std::optional<std::string> locale, asio::any_io_executor handlers) {
    auto [cancel_sender, cancel_receiver] = runtime::make_one_shot<runtime::Signal>();
    services.flow.replace_pending_cancel(std::move(cancel_sender));
    std::optional<CallbackReceiver> callbacks;

    std::optional<Result<BrowserSignIn, CommandError>> outcome;
    try {
        auto steps =
            sign_in_in_browser(services, std::move(locale), cancel_receiver, callbacks, std::move(handlers));
        outcome.emplace(co_await std::move(steps));
    } catch (...) {
        outcome.emplace(fail(errors::internal()));
    }

    callbacks.reset();
    { CancelReceiver released = std::move(cancel_receiver); }
    services.flow.replace_pending_cancel(std::nullopt);
    services.flow.SIGN_IN_ACTIVE.exchange(0);
    co_return outcome;
}

}  // namespace

asio::awaitable<Result<nlohmann::ordered_json, CommandError>> sign_in(const SessionServices& services,
                                                                      std::shared_ptr<TokenStore> tokens,
                                                                      std::optional<std::string> locale) {
    if (services.flow.SIGN_IN_ACTIVE.exchange(1) == 1) co_return fail(errors::in_progress());

    const asio::any_io_executor executor = co_await asio::this_coro::executor;
    auto browser = browser_part(services, std::move(locale), executor);
    auto finished =
        co_await asio::co_spawn(asio::make_strand(executor), std::move(browser), asio::use_awaitable);
    if (!finished) co_return fail(errors::internal());
    auto signed_in = std::move(*finished);
    if (!signed_in) co_return fail(std::move(signed_in).error());
    BrowserSignIn result = std::move(signed_in).value();

    std::optional<std::string> old_token = co_await load_token(services.blocking, tokens);
    if (old_token == result.token) old_token.reset();

    auto saved = co_await run_save_token(services.blocking, tokens, result.token);
    // The browser tab learns the outcome only now that the token is (or is not) stored.
    result.verdict.send(saved.ok());
    if (!saved) {
        auto cleared = co_await clear_token(services.blocking, tokens);
        revoke_in_background(services, std::move(result.token));
        if (cleared && old_token) revoke_in_background(services, std::move(*old_token));
        co_return fail(errors::keyring_save());
    }
    if (old_token) revoke_in_background(services, std::move(*old_token));
    if (services.focus_main_window) {
        try {
            services.focus_main_window();
        } catch (...) {
            // A window that cannot take the focus changes nothing about the sign-in.
        }
    }
    co_return nlohmann::ordered_json();
}

asio::awaitable<Result<nlohmann::ordered_json, CommandError>> cancel_sign_in(
    const SessionServices& services) {
    const bool signalled = services.flow.take_and_fire_pending_cancel();
    asio::steady_timer poll(co_await asio::this_coro::executor);
    for (int i = 0; i < services.timings.cancel_polls; ++i) {
        if (services.flow.SIGN_IN_ACTIVE.load() == 0) break;
        poll.expires_after(services.timings.cancel_poll);
        co_await poll.async_wait(asio::use_awaitable);
    }
    co_return nlohmann::ordered_json(signalled);
}

}  // namespace velka::session
