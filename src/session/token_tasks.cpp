/*
 * Wraps each TokenStore operation as an awaitable that runs on the blocking thread pool. Each
 * public function builds a named lambda that captures the shared_ptr by value, which keeps the
 * store alive while a pool thread runs it. It passes that lambda to on_blocking_pool and turns a
 * thrown task into a plain result: load_token gives nothing, and the others give kTaskFailed.
 */
#include "session/token_tasks.hpp"

#include "runtime/runtime.hpp"

#include <type_traits>

namespace velka::session {
namespace {

// This single text stands for any task that threw, so callers cannot tell which store call failed
// or why.
constexpr const char* kTaskFailed = "the credential-store task failed";

// `work` on the blocking pool; nothing when the task throws.
//
// Callables reach these coroutines as named objects, never as lambda expressions written inside the
// co_await: GCC 12 destroys a closure argument created in a co_await operand twice.
template <class F>
asio::awaitable<std::optional<std::invoke_result_t<F&>>> on_blocking_pool(asio::thread_pool& blocking,
                                                                          F work) {
    using R = std::invoke_result_t<F&>;
    // The extra optional layer keeps "the task threw" separate from the task's own result. For
    // load_token, R is optional<string>, so an empty token arrives as an engaged optional holding
    // nullopt, while a throw arrives as nullopt. The lambda is mutable so that a work object with
    // a non-const call operator still compiles.
    auto optional_result = [work = std::move(work)]() mutable { return std::optional<R>(work()); };
    try {
        // Any exception that reaches this await, whether from work or from the hand-off to the
        // pool, becomes nullopt instead of propagating into the caller's coroutine.
        co_return co_await runtime::run_blocking(blocking, std::move(optional_result));
    } catch (...) {
        co_return std::nullopt;
    }
}

}  // namespace

asio::awaitable<std::optional<std::string>> load_token(asio::thread_pool& blocking,
                                                       std::shared_ptr<TokenStore> tokens) {
    auto load = [tokens] { return tokens->load(); };
    auto token = co_await on_blocking_pool(blocking, std::move(load));
    // Here a thrown task and a store with no token both end as nullopt, so the caller cannot tell
    // them apart.
    if (!token) co_return std::nullopt;
    co_return std::move(*token);
}

asio::awaitable<Result<Ok, std::string>> clear_token(asio::thread_pool& blocking,
                                                     std::shared_ptr<TokenStore> tokens) {
    auto clear = [tokens] { return tokens->clear(); };
    auto cleared = co_await on_blocking_pool(blocking, std::move(clear));
    // A thrown clear becomes the fixed error text, and the store's own failure text passes through
    // unchanged below.
    if (!cleared) co_return fail(std::string(kTaskFailed));
    co_return std::move(*cleared);
}

asio::awaitable<Result<bool, std::string>> run_has_token(asio::thread_pool& blocking,
                                                         std::shared_ptr<TokenStore> tokens) {
    auto has_token = [tokens] { return tokens->has_token(); };
    auto answer = co_await on_blocking_pool(blocking, std::move(has_token));
    if (!answer) co_return fail(std::string(kTaskFailed));
    co_return std::move(*answer);
}

asio::awaitable<Result<Ok, std::string>> run_save_token(asio::thread_pool& blocking,
                                                        std::shared_ptr<TokenStore> tokens,
                                                        std::string token) {
    // The token is moved into the closure, which owns it until a pool thread calls save with it.
    auto save = [tokens, token = std::move(token)] { return tokens->save(token); };
    auto saved = co_await on_blocking_pool(blocking, std::move(save));
    if (!saved) co_return fail(std::string(kTaskFailed));
    co_return std::move(*saved);
}

asio::awaitable<Result<bool, std::string>> run_clear_if_same(asio::thread_pool& blocking,
                                                             std::shared_ptr<TokenStore> tokens,
                                                             std::string token) {
    // Like the store method it wraps, this only compares against the cached token and never reads
    // the credential store.
    auto clear_if_same = [tokens, token = std::move(token)] { return tokens->clear_if_same(token); };
    auto cleared = co_await on_blocking_pool(blocking, std::move(clear_if_same));
    if (!cleared) co_return fail(std::string(kTaskFailed));
    co_return std::move(*cleared);
}

}  // namespace velka::session
