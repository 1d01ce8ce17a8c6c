/*
 * Runs a callable on a joined pthread with a chosen stack size, carrying any exception back
 * through a ThreadWork record that lives on the caller's stack until the join.
 */
#include "app/large_stack_thread.hpp"

#include <pthread.h>

#include <exception>

namespace velka::app {

namespace {

struct ThreadWork {
    const std::function<void()>* work;
    std::exception_ptr error;
};

void* thread_main(void* data) {
    auto* job = static_cast<ThreadWork*>(data);
    try {
        (*job->work)();
    } catch (...) {
        // The exception is caught here so it can be rethrown on the calling thread after the join.
        job->error = std::current_exception();
    }
    return nullptr;
}

}  // namespace

bool run_on_large_stack(const std::function<void()>& work, std::size_t stack_bytes) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    ThreadWork job{&work, nullptr};
    pthread_t thread;
    // If setting the stack size fails, the && skips pthread_create, so the work never runs and
    // false is returned.
    const bool created = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                         pthread_create(&thread, &attributes, thread_main, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (!created) return false;
    pthread_join(thread, nullptr);
    if (job.error) std::rethrow_exception(job.error);
    return true;
}

}  // namespace velka::app
