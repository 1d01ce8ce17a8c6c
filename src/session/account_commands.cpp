/*
 * Implements the session commands on the token tasks, which receive the blocking pool for each
 * store access; every result comes back as JSON or a CommandError.
 */
#include "session/account_commands.hpp"

#include "session/revoke.hpp"
#include "session/token_tasks.hpp"

namespace velka::session {

asio::awaitable<Result<nlohmann::ordered_json, CommandError>> sign_out(const SessionServices& services,
                                                                       std::shared_ptr<TokenStore> tokens) {
    // Read before the clear removes it; an unreadable store gives nothing to revoke.
    std::optional<std::string> token = co_await load_token(services.blocking, tokens);
    auto cleared = co_await clear_token(services.blocking, tokens);
    if (!cleared) co_return fail(errors::keyring_delete());
    // Revocation starts only after the local clear has succeeded, and the reply is null however
    // the revocation ends.
    if (token) revoke_in_background(services, std::move(*token));
    co_return nlohmann::ordered_json();
}

asio::awaitable<Result<nlohmann::ordered_json, CommandError>> auth_status(
    const SessionServices& services, std::shared_ptr<TokenStore> tokens) {
    // A failed read gives keyring_read; otherwise the stored answer is returned as JSON.
    auto stored = co_await run_has_token(services.blocking, std::move(tokens));
    if (!stored) co_return fail(errors::keyring_read());
    co_return nlohmann::ordered_json(stored.value());
}

}  // namespace velka::session
