#pragma once
// The TokenStore's operations as the commands await them: each runs on the blocking pool, and a
// blocking task that fails (throws, cannot complete) counts as a failure of the operation.

#include "core/result.hpp"
#include "session/token_store.hpp"

#include <asio/awaitable.hpp>
#include <asio/thread_pool.hpp>

#include <memory>
#include <optional>
#include <string>

namespace velka::session {

// Never fails: no token on any failure.
asio::awaitable<std::optional<std::string>> load_token(asio::thread_pool& blocking,
                                                       std::shared_ptr<TokenStore> tokens);
// An error text on failure.
asio::awaitable<Result<Ok, std::string>> clear_token(asio::thread_pool& blocking,
                                                     std::shared_ptr<TokenStore> tokens);

asio::awaitable<Result<bool, std::string>> run_has_token(asio::thread_pool& blocking,
                                                         std::shared_ptr<TokenStore> tokens);
asio::awaitable<Result<Ok, std::string>> run_save_token(asio::thread_pool& blocking,
                                                        std::shared_ptr<TokenStore> tokens,
                                                        std::string token);
asio::awaitable<Result<bool, std::string>> run_clear_if_same(asio::thread_pool& blocking,
                                                             std::shared_ptr<TokenStore> tokens,
                                                             std::string token);

}  // namespace velka::session
