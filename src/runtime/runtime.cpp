/*
 * Runs one io_context on worker threads that its work guard keeps from returning while idle,
 * beside a separate blocking thread pool, and routes exceptions that escape handlers or detached
 * coroutines to one process-wide handler. The destructor shuts down through stop().
 */
#include "runtime/runtime.hpp"

#include <asio/detached.hpp>

#include <mutex>

namespace velka::runtime {

namespace {
std::mutex g_handler_mutex;
UnhandledTaskError g_handler;
}  // namespace

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options options)
    : work_(asio::make_work_guard(io_)),
      blocking_(options.blocking_threads == 0 ? 1 : options.blocking_threads) {
    // A count of zero would leave no thread to run the context, so it is raised to one;
    // blocking_threads gets the same treatment in the initialiser list.
    const unsigned count = options.workers == 0 ? 1 : options.workers;
    workers_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        workers_.emplace_back([this] {
            // A handler that throws would otherwise end the worker; keep serving.
            for (;;) {
                try {
                    // run() returns normally only once the context is stopped; a throw lands in
                    // the catch, and the loop then enters run() again.
                    io_.run();
                    return;
                } catch (...) {
                    report_unhandled_task_error(std::current_exception());
                }
            }
        });
    }
}

Runtime::~Runtime() {
    stop();
}

void Runtime::on_stop(std::function<void()> hook) {
    stop_hooks_.push_back(std::move(hook));
}

void Runtime::stop() {
    if (stopped_) return;
    stopped_ = true;
    for (auto& hook : stop_hooks_) hook();
    // The guard goes before io_.stop() and the joins, since while it is held run() would not
    // return on its own when the queue empties.
    work_.reset();
    io_.stop();
    for (auto& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
    blocking_.stop();
    blocking_.join();
}

void set_unhandled_task_error(UnhandledTaskError handler) {
    std::lock_guard lock(g_handler_mutex);
    g_handler = std::move(handler);
}

void report_unhandled_task_error(std::exception_ptr error) noexcept {
    try {
        std::lock_guard lock(g_handler_mutex);
        // The handler runs under the lock, and anything it throws is swallowed so that the
        // noexcept holds.
        if (g_handler) g_handler(error);
    } catch (...) {
    }
}

void spawn_detached(const asio::any_io_executor& executor, asio::awaitable<void> task) {
    asio::co_spawn(executor, std::move(task), [](std::exception_ptr error) {
        if (error) report_unhandled_task_error(error);
    });
}

}  // namespace velka::runtime
