#pragma once
// The suspended side of the runtime's own waiting primitives (one-shot, bounded channel): a parked
// completion handler that another thread completes later, and the wiring of per-operation cancellation,
// so that these waits can be raced with asio's `||` like a timer or a socket read.
//
// Every primitive keeps its parked waits in a state guarded by its own mutex. A wait is completed at
// most once: by the primitive (a value arrived, the other side went away) or by cancellation, whichever
// takes it out of the state first. Completion always posts the handler to its own executor, never runs
// it inline, so no handler ever runs under a primitive's lock.

#include <asio/associated_cancellation_slot.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/execution/outstanding_work.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>

#include <cstdint>
#include <memory>
#include <utility>

namespace velka::runtime::detail {

template <class R>
class PendingWait {
  public:
    virtual ~PendingWait() = default;
    // Hands `result` to the waiting coroutine on its own executor. Call at most once.
    virtual void complete(R result) = 0;
};

template <class R, class Handler>
class PendingWaitFor final : public PendingWait<R> {
  public:
    explicit PendingWaitFor(Handler handler)
        : work_(asio::prefer(asio::get_associated_executor(handler),
                             asio::execution::outstanding_work.tracked)),
          handler_(std::move(handler)) {}

    void complete(R result) override {
        auto executor = work_;
        asio::post(std::move(executor),
                   [handler = std::move(handler_), result = std::move(result)]() mutable {
                       std::move(handler)(std::move(result));
                   });
    }

  private:
    using WorkExecutor = std::decay_t<decltype(asio::prefer(
        std::declval<asio::associated_executor_t<Handler>>(), asio::execution::outstanding_work.tracked))>;
    WorkExecutor work_;
    Handler handler_;
};

// One parked wait inside a primitive's state: the handler and the ticket that names this very wait, so
// that a late cancellation cannot take a newer wait of the same primitive.
template <class R>
struct ParkedWait {
    std::uint64_t ticket = 0;
    std::unique_ptr<PendingWait<R>> wait;
};

template <class R, class Handler>
std::unique_ptr<PendingWait<R>> park(Handler handler) {
    return std::make_unique<PendingWaitFor<R, std::decay_t<Handler>>>(std::move(handler));
}

// Registers `on_cancel` with the handler's cancellation slot, when it has one. `on_cancel` must be safe
// to call from any thread at any later time, also after the wait was completed the ordinary way: it
// takes the wait out of the primitive's state only if it is still parked there under its ticket.
template <class Handler, class OnCancel>
void connect_cancellation(Handler& handler, OnCancel on_cancel) {
    auto slot = asio::get_associated_cancellation_slot(handler);
    if (slot.is_connected()) {
        slot.assign([on_cancel = std::move(on_cancel)](asio::cancellation_type type) mutable {
            if (type != asio::cancellation_type::none) on_cancel();
        });
    }
}

}  // namespace velka::runtime::detail
