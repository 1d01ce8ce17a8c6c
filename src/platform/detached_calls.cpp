/*
 * Each call runs on a detached thread that shares the Shared block and a CallState of its own with
 * the waiting caller, and both sides touch them only under Shared's mutex and notify after each
 * change. The caller refuses when closed or still paused. Otherwise it waits until the call is
 * done, close() is called or the limit passes, and when it gives up it marks the call abandoned so
 * that its thread undoes the overrun count when it returns.
 */
#include "platform/detached_calls.hpp"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace velka::platform {

// Held by the object and by every call thread, so a thread that outlives the DetachedCalls still
// has a live mutex to lock.
struct DetachedCalls::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
    // Calls that timed out and have not returned yet.
    unsigned overrunning = 0;
    // No call starts before this (the pause after the last overrun).
    std::chrono::steady_clock::time_point quiet_until{};
};

namespace {

struct CallState {
    bool done = false;
    bool threw = false;
    bool abandoned = false;
};

}  // namespace

DetachedCalls::DetachedCalls(std::chrono::milliseconds limit, std::chrono::milliseconds pause)
    : limit_(limit), pause_(pause), shared_(std::make_shared<Shared>()) {}

DetachedCalls::~DetachedCalls() {
    close();
}

void DetachedCalls::close() {
    std::lock_guard lock(shared_->mutex);
    shared_->closed = true;
    shared_->changed.notify_all();
}

Result<Ok, CallFailure> DetachedCalls::run_erased(std::function<void()> work,
                                                  const std::function<void()>& give_up) {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->closed) return fail(CallFailure::closed);
        if (shared_->overrunning > 0 || std::chrono::steady_clock::now() < shared_->quiet_until)
            return fail(CallFailure::busy);
    }
    auto call = std::make_shared<CallState>();
    try {
        std::thread([shared = shared_, call, work = std::move(work)] {
            bool threw = false;
            try {
                work();
            } catch (...) {
                threw = true;
            }
            std::lock_guard lock(shared->mutex);
            call->done = true;
            call->threw = threw;
            // Only a call the caller gave up on was counted in overrunning; the flag is read under
            // the same lock that set it, so each overrun is undone exactly once.
            if (call->abandoned) --shared->overrunning;
            shared->changed.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return fail(CallFailure::failed);
    }

    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, limit_, [&] { return call->done || shared_->closed; });
    if (call->done) {
        if (call->threw) return fail(CallFailure::failed);
        return Ok{};
    }
    call->abandoned = true;
    ++shared_->overrunning;
    shared_->quiet_until = std::chrono::steady_clock::now() + pause_;
    const CallFailure why = shared_->closed ? CallFailure::closed : CallFailure::timed_out;
    lock.unlock();
    if (give_up) give_up();
    return fail(why);
}

}  // namespace velka::platform
