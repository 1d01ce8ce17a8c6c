#pragma once
// Runs one coroutine on a runtime's workers and hands its result back to the test's own thread. It runs
// on a strand: a race with asio's || cancels its losing branches from the branch that finished, which
// must not run at the same time as them.

#include "runtime/runtime.hpp"

#include <asio/co_spawn.hpp>
#include <asio/strand.hpp>
#include <asio/use_future.hpp>

#include <utility>

namespace velka::test {

template <class T>
T run_on(runtime::Runtime& rt, asio::awaitable<T> task) {
    return asio::co_spawn(asio::make_strand(rt.executor()), std::move(task), asio::use_future).get();
}

}  // namespace velka::test
