#pragma once
// An auto-reset event that any thread sets and a coroutine awaits: the HTTP client's engine uses it to
// wake the task waiting for a reply.
//
// Why not a plain handler posted by the setter: the waiting task's io_context may be destroyed while
// the wait is pending (the runtime shuts down), and a post to it afterwards would touch freed memory.
// Each pending wait is therefore registered with a service of the waiter's execution context; when the
// context shuts down it drops the waits, and a later set() finds nothing to post to.
//
// One waiter at a time. A wait honours the asio cancellation slot of its handler: cancellation completes
// it with asio::error::operation_aborted and then runs the wait's on_cancel callback.

#include <asio/associated_cancellation_slot.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/error.hpp>
#include <asio/execution.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>
#include <asio/query.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace velka::runtime {

namespace event_detail {

// A suspended waiter's handler with the work guard that keeps its executor running.
class ErasedWaitHandler {
  public:
    virtual ~ErasedWaitHandler() = default;
    // Posts the handler to its own executor; called once.
    virtual void post(std::error_code error) = 0;
};

template <class Handler>
class WaitHandler final : public ErasedWaitHandler {
  public:
    explicit WaitHandler(Handler handler)
        : handler_(std::move(handler)),
          work_(asio::prefer(asio::get_associated_executor(handler_),
                             asio::execution::outstanding_work.tracked)) {}

    void post(std::error_code error) override {
        asio::post(work_, [handler = std::move(handler_), error]() mutable { std::move(handler)(error); });
    }

  private:
    Handler handler_;
    std::decay_t<decltype(asio::prefer(std::declval<asio::associated_executor_t<Handler>>(),
                                       asio::execution::outstanding_work.tracked))>
        work_;
};

struct PendingWait;

// Shared between one execution context's service and the waits registered with it.
struct WaitRegistry;

// Registers a wait with the service of `context`; null when the context is shutting down.
std::shared_ptr<PendingWait> register_wait(asio::execution_context& context,
                                           std::unique_ptr<ErasedWaitHandler> handler);
// Posts the wait's handler unless it was completed or dropped already; true when it posted.
bool complete_wait(const std::shared_ptr<PendingWait>& wait, std::error_code error);

}  // namespace event_detail

class CrossThreadEvent {
  public:
    CrossThreadEvent() = default;
    CrossThreadEvent(const CrossThreadEvent&) = delete;
    CrossThreadEvent& operator=(const CrossThreadEvent&) = delete;

    // Wakes the waiter, or the next one to come when none waits now. Any thread.
    void set();

    // Completes with no error once the event is set (at once when it was set since the last wait).
    //
    // Pass on_cancel as a named object: GCC 12 may destroy temporaries inside a co_await expression twice.
    template <class Token>
    auto async_wait(const std::function<void()>& on_cancel, Token&& token) {
        return asio::async_initiate<Token, void(std::error_code)>(
            [this](auto handler, std::function<void()> cancel_hook) {
                auto slot = asio::get_associated_cancellation_slot(handler);
                auto& context = asio::query(asio::get_associated_executor(handler), asio::execution::context);
                using Handler = decltype(handler);
                auto wait =
                    start(context, std::make_unique<event_detail::WaitHandler<Handler>>(std::move(handler)));
                if (wait && slot.is_connected()) {
                    slot.assign(
                        [weak = std::weak_ptr(wait), hook = std::move(cancel_hook)](asio::cancellation_type) {
                            const auto pending = weak.lock();
                            if (pending &&
                                event_detail::complete_wait(pending, asio::error::operation_aborted) && hook)
                                hook();
                        });
                }
            },
            token, on_cancel);
    }

  private:
    // The wait, when it has to be suspended; null when it completed at once or its context is gone.
    std::shared_ptr<event_detail::PendingWait> start(
        asio::execution_context& context, std::unique_ptr<event_detail::ErasedWaitHandler> handler);

    std::mutex mutex_;
    bool signalled_ = false;
    std::shared_ptr<event_detail::PendingWait> waiting_;
};

}  // namespace velka::runtime
