#pragma once
// A counting semaphore that coroutines wait on: acquire() suspends until a permit is free and gives a
// Permit that returns itself when destroyed, on whatever thread. Waiters are served in arrival order.
// A wait can be raced against other operations with asio's `||`: a cancelled wait takes no permit and
// loses its place in the queue.
//
//   AsyncSemaphore probes(4);
//   AsyncSemaphore::Permit permit = co_await probes.acquire();   // held until `permit` goes away
//
// The count lives in a state that Permits share, so a Permit may outlive the semaphore object. Waits
// still parked when the last owner goes away are dropped with their coroutines: like every parked
// wait of the runtime, the semaphore must not outlive the io_context its waiters run on.

#include "runtime/pending_wait.hpp"

#include <asio/awaitable.hpp>
#include <asio/error.hpp>
#include <asio/use_awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace velka::runtime {

class AsyncSemaphore {
    struct State;

  public:
    class Permit {
      public:
        Permit(Permit&& other) noexcept : state_(std::move(other.state_)) {}
        Permit& operator=(Permit&& other) noexcept {
            if (this != &other) {
                release();
                state_ = std::move(other.state_);
            }
            return *this;
        }
        Permit(const Permit&) = delete;
        Permit& operator=(const Permit&) = delete;
        ~Permit() { release(); }

      private:
        friend class AsyncSemaphore;
        explicit Permit(std::shared_ptr<State> state) : state_(std::move(state)) {}

        void release() noexcept {
            if (auto state = std::move(state_)) State::give_back(std::move(state));
        }

        std::shared_ptr<State> state_;
    };

    explicit AsyncSemaphore(std::size_t permits) : state_(std::make_shared<State>(permits)) {}
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    // A permit at once, when one is free and nobody is queued before the caller.
    std::optional<Permit> try_acquire() {
        std::lock_guard lock(state_->mutex);
        if (state_->available == 0 || !state_->waiters.empty()) return std::nullopt;
        --state_->available;
        return Permit(state_);
    }

    // Waits for a permit. Throws asio::error::operation_aborted (as a system_error) when the wait is
    // cancelled; no permit is taken then.
    asio::awaitable<Permit> acquire() {
        if (auto permit = try_acquire()) co_return std::move(*permit);
        std::optional<Permit> granted =
            co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(std::optional<Permit>)>(
                [](auto handler, std::shared_ptr<State> state) {
                    State::park(std::move(state), std::move(handler));
                },
                asio::use_awaitable, state_);
        if (!granted) throw std::system_error(asio::error::operation_aborted);
        co_return std::move(*granted);
    }

    std::size_t available() const {
        std::lock_guard lock(state_->mutex);
        return state_->available;
    }

    std::size_t waiting() const {
        std::lock_guard lock(state_->mutex);
        return state_->waiters.size();
    }

  private:
    struct State {
        explicit State(std::size_t permits) : available(permits) {}

        mutable std::mutex mutex;
        std::size_t available;
        std::uint64_t next_ticket = 1;
        std::deque<detail::ParkedWait<std::optional<Permit>>> waiters;

        // A returned permit goes straight to the longest waiter, else back into the count.
        static void give_back(std::shared_ptr<State> state) noexcept {
            std::unique_ptr<detail::PendingWait<std::optional<Permit>>> next;
            {
                std::lock_guard lock(state->mutex);
                if (state->waiters.empty()) {
                    ++state->available;
                    return;
                }
                next = std::move(state->waiters.front().wait);
                state->waiters.pop_front();
            }
            // Posted, never run here. Should the handler be dropped unrun, the permit inside it
            // returns itself.
            next->complete(Permit(std::move(state)));
        }

        template <class Handler>
        static void park(std::shared_ptr<State> state, Handler handler) {
            std::unique_lock lock(state->mutex);
            // A permit may have come back between try_acquire and here.
            if (state->available > 0 && state->waiters.empty()) {
                --state->available;
                lock.unlock();
                detail::park<std::optional<Permit>>(std::move(handler))->complete(Permit(std::move(state)));
                return;
            }
            const std::uint64_t ticket = state->next_ticket++;
            detail::connect_cancellation(handler, [weak = std::weak_ptr<State>(state), ticket] {
                const auto locked = weak.lock();
                if (!locked) return;
                std::unique_ptr<detail::PendingWait<std::optional<Permit>>> cancelled;
                {
                    std::lock_guard guard(locked->mutex);
                    for (auto it = locked->waiters.begin(); it != locked->waiters.end(); ++it) {
                        if (it->ticket == ticket) {
                            cancelled = std::move(it->wait);
                            locked->waiters.erase(it);
                            break;
                        }
                    }
                }
                if (cancelled) cancelled->complete(std::nullopt);
            });
            state->waiters.push_back({ticket, detail::park<std::optional<Permit>>(std::move(handler))});
        }
    };

    std::shared_ptr<State> state_;
};

}  // namespace velka::runtime
