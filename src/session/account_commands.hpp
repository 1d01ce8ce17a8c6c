#pragma once
// The commands around the stored session: sign_out forgets it here and asks the platform to revoke it in
// the background; auth_status tells whether one is stored. Neither looks at the build configuration: a
// misconfigured build still signs out locally.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "session/session_services.hpp"
#include "session/token_store.hpp"

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <memory>

namespace velka::session {

// null, or ("keyring", ...) when the credential could not be deleted (then nothing is revoked).
asio::awaitable<Result<nlohmann::ordered_json, CommandError>> sign_out(const SessionServices& services,
                                                                       std::shared_ptr<TokenStore> tokens);

// true or false, or ("keyring", ...) when the store could not be read.
asio::awaitable<Result<nlohmann::ordered_json, CommandError>> auth_status(const SessionServices& services,
                                                                          std::shared_ptr<TokenStore> tokens);

}  // namespace velka::session
