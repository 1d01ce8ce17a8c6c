#include "session/token_tasks.hpp"

#include "runtime/runtime.hpp"

#include <type_traits>

namespace velka::session {
namespace {

constexpr const char* kTaskFailed = "the credential-store task failed";

// `work` on the blocking pool; nothing when the task throws.
template <class F>
asio::awaitable<std::optional<std::invoke_result_t<F&>>> on_blocking_pool(asio::thread_pool& blocking,
                                                                          F work) {
    using R = std::invoke_result_t<F&>;
    try {
        co_return co_await runtime::run_blocking(
            blocking, [work = std::move(work)]() mutable { return std::optional<R>(work()); });
    } catch (...) {
        co_return std::nullopt;
    }
}

}  // namespace

asio::awaitable<std::optional<std::string>> load_token(asio::thread_pool& blocking,
                                                       std::shared_ptr<TokenStore> tokens) {
    auto token = co_await on_blocking_pool(blocking, [tokens] { return tokens->load(); });
    if (!token) co_return std::nullopt;
    co_return std::move(*token);
}

asio::awaitable<Result<Ok, std::string>> clear_token(asio::thread_pool& blocking,
                                                     std::shared_ptr<TokenStore> tokens) {
    auto cleared = co_await on_blocking_pool(blocking, [tokens] { return tokens->clear(); });
    if (!cleared) co_return fail(std::string(kTaskFailed));
    co_return std::move(*cleared);
}

asio::awaitable<Result<bool, std::string>> run_has_token(asio::thread_pool& blocking,
                                                         std::shared_ptr<TokenStore> tokens) {
    auto answer = co_await on_blocking_pool(blocking, [tokens] { return tokens->has_token(); });
    if (!answer) co_return fail(std::string(kTaskFailed));
    co_return std::move(*answer);
}

asio::awaitable<Result<Ok, std::string>> run_save_token(asio::thread_pool& blocking,
                                                        std::shared_ptr<TokenStore> tokens,
                                                        std::string token) {
    auto saved = co_await on_blocking_pool(
        blocking, [tokens, token = std::move(token)] { return tokens->save(token); });
    if (!saved) co_return fail(std::string(kTaskFailed));
    co_return std::move(*saved);
}

asio::awaitable<Result<bool, std::string>> run_clear_if_same(asio::thread_pool& blocking,
                                                             std::shared_ptr<TokenStore> tokens,
                                                             std::string token) {
    auto cleared = co_await on_blocking_pool(
        blocking, [tokens, token = std::move(token)] { return tokens->clear_if_same(token); });
    if (!cleared) co_return fail(std::string(kTaskFailed));
    co_return std::move(*cleared);
}

}  // namespace velka::session
