#pragma once
// The async runtime: a few worker threads running C++20 coroutines on one io_context, plus a separate
// pool for blocking OS calls (credential store, files, registry, DNS) so that they never stall a worker.

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_awaitable.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace velka::runtime {

class Runtime {
  public:
    struct Options {
        unsigned workers = 4;
        unsigned blocking_threads = 8;
    };

    Runtime();
    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    asio::any_io_executor executor() { return io_.get_executor(); }
    asio::io_context& io() { return io_; }
    asio::thread_pool& blocking_pool() { return blocking_; }

    // Stops both pools and joins their threads. Pending tasks are dropped unanswered. Idempotent.
    // First runs the stop hooks, in the order they were added.
    void stop();

    // Runs at the start of stop(), before the threads are joined: tells blocking work that waits on an
    // outside service (which may never answer) to give up, so that the join cannot wait for it forever.
    void on_stop(std::function<void()> hook);

  private:
    asio::io_context io_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    asio::thread_pool blocking_;
    std::vector<std::thread> workers_;
    std::vector<std::function<void()>> stop_hooks_;
    bool stopped_ = false;
};

// What happens to an exception that reaches the top of a detached task. The default swallows it:
// a task's failure must never take the process down. Tests may install a recorder.
using UnhandledTaskError = std::function<void(std::exception_ptr)>;
void set_unhandled_task_error(UnhandledTaskError handler);
void report_unhandled_task_error(std::exception_ptr error) noexcept;

// Starts a coroutine without waiting for it. No exception ever escapes it.
void spawn_detached(const asio::any_io_executor& executor, asio::awaitable<void> task);

// Runs a blocking callable on the blocking pool and resumes the caller on its own executor with the
// result (or the callable's exception).
template <class F>
asio::awaitable<std::invoke_result_t<F>> run_blocking(asio::thread_pool& pool, F work) {
    using R = std::invoke_result_t<F>;
    // A named closure: GCC 12 destroys a closure created inside a co_await operand twice (its captures,
    // such as a shared_ptr, would be released one time too many).
    auto task = [work = std::move(work)]() mutable -> asio::awaitable<R> { co_return work(); };
    co_return co_await asio::co_spawn(pool.get_executor(), std::move(task), asio::use_awaitable);
}

// Hands a callable to the thread that owns the windows (the GTK main thread in the app, a loop of the
// test's own in tests). Replies to the page are delivered only through this.
class MainThread {
  public:
    virtual ~MainThread() = default;
    virtual void post(std::function<void()> work) = 0;
};

}  // namespace velka::runtime
