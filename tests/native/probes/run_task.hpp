#pragma once
// Runs one coroutine on a runtime and blocks the test thread until it has its result.

#include "runtime/runtime.hpp"

#include <future>

namespace velka::testing {

template <class T>
T run_task(runtime::Runtime& rt, asio::awaitable<T> task) {
    std::promise<T> result;
    auto future = result.get_future();
    // Parameters, not captures: a coroutine lambda's captures die with the closure, its parameters live
    // in the coroutine frame.
    runtime::spawn_detached(rt.executor(),
                            [](std::promise<T>& out, asio::awaitable<T> work) -> asio::awaitable<void> {
                                out.set_value(co_await std::move(work));
                            }(result, std::move(task)));
    return future.get();
}

}  // namespace velka::testing
