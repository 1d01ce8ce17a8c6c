#pragma once
// A one-shot channel: one sender, one receiver, at most one value. The receiver's wait ends when the
// value arrives or when the sender is dropped without sending; a sender learns whether anybody was still
// there to receive. Either end may live on any thread.
//
//   auto [sender, receiver] = make_one_shot<bool>();
//   sender.send(true);                               // false when the receiver is gone
//   std::optional<bool> v = co_await receiver.wait();  // nullopt: the sender went away unsent
//
// A wait can be raced against other operations with asio's `||`: a cancelled wait leaves the channel as
// it was, so a later wait still sees a value that arrived (or arrives) after it.

#include "runtime/pending_wait.hpp"

#include <asio/awaitable.hpp>
#include <asio/use_awaitable.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace velka::runtime {

// The value of a one-shot that carries nothing but the fact that it fired.
struct Signal {};

namespace detail {

template <class T>
struct OneShotState {
    // What a finished wait reports: the value, the sender gone (nullopt), or the wait cancelled.
    struct Outcome {
        std::optional<T> value;
        bool cancelled = false;
    };

    std::mutex mutex;
    std::optional<T> value;
    bool value_taken = false;
    bool sender_alive = true;
    bool receiver_alive = true;
    std::uint64_t next_ticket = 1;
    ParkedWait<Outcome> parked;

    // Under the lock: the outcome for a receiver, if the channel has one to give.
    std::optional<Outcome> ready_outcome() {
        if (value) {
            Outcome outcome{std::move(value), false};
            value.reset();
            value_taken = true;
            return outcome;
        }
        if (!sender_alive || value_taken) return Outcome{};
        return std::nullopt;
    }
};

}  // namespace detail

template <class T>
class OneShotSender;
template <class T>
class OneShotReceiver;
template <class T>
std::pair<OneShotSender<T>, OneShotReceiver<T>> make_one_shot();

template <class T>
class OneShotSender {
  public:
    OneShotSender() = default;
    OneShotSender(OneShotSender&&) noexcept = default;
    OneShotSender& operator=(OneShotSender&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    OneShotSender(const OneShotSender&) = delete;
    OneShotSender& operator=(const OneShotSender&) = delete;
    ~OneShotSender() { release(); }

    // Delivers the value and uses the sender up. True when the receiver still existed to take it.
    bool send(T value) {
        auto state = std::move(state_);
        if (!state) return false;
        std::unique_ptr<detail::PendingWait<typename detail::OneShotState<T>::Outcome>> waiting;
        {
            std::lock_guard lock(state->mutex);
            state->sender_alive = false;
            if (!state->receiver_alive) return false;
            if (state->parked.wait) {
                waiting = std::move(state->parked.wait);
                state->value_taken = true;
            } else {
                state->value = std::move(value);
            }
        }
        if (waiting) waiting->complete({std::move(value), false});
        return true;
    }

    bool valid() const noexcept { return static_cast<bool>(state_); }

  private:
    friend std::pair<OneShotSender<T>, OneShotReceiver<T>> make_one_shot<T>();
    explicit OneShotSender(std::shared_ptr<detail::OneShotState<T>> state) : state_(std::move(state)) {}

    // Dropping an unsent sender wakes the receiver with "gone".
    void release() noexcept {
        auto state = std::move(state_);
        if (!state) return;
        std::unique_ptr<detail::PendingWait<typename detail::OneShotState<T>::Outcome>> waiting;
        {
            std::lock_guard lock(state->mutex);
            state->sender_alive = false;
            waiting = std::move(state->parked.wait);
        }
        if (waiting) waiting->complete({});
    }

    std::shared_ptr<detail::OneShotState<T>> state_;
};

template <class T>
class OneShotReceiver {
  public:
    OneShotReceiver() = default;
    OneShotReceiver(OneShotReceiver&&) noexcept = default;
    OneShotReceiver& operator=(OneShotReceiver&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    OneShotReceiver(const OneShotReceiver&) = delete;
    OneShotReceiver& operator=(const OneShotReceiver&) = delete;
    ~OneShotReceiver() { release(); }

    // The value, or nullopt when the sender was dropped without sending (or the value was taken by an
    // earlier wait). Only one wait at a time.
    asio::awaitable<std::optional<T>> wait() {
        auto state = state_;
        if (!state) co_return std::nullopt;
        using Outcome = typename detail::OneShotState<T>::Outcome;
        Outcome outcome = co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(Outcome)>(
            [](auto handler, std::shared_ptr<detail::OneShotState<T>> shared) {
                std::unique_lock lock(shared->mutex);
                if (auto ready = shared->ready_outcome()) {
                    lock.unlock();
                    detail::park<Outcome>(std::move(handler))->complete(std::move(*ready));
                    return;
                }
                const auto ticket = shared->next_ticket++;
                detail::connect_cancellation(handler, [weak = std::weak_ptr(shared), ticket] {
                    auto locked = weak.lock();
                    if (!locked) return;
                    std::unique_ptr<detail::PendingWait<Outcome>> cancelled;
                    {
                        std::lock_guard guard(locked->mutex);
                        if (locked->parked.wait && locked->parked.ticket == ticket)
                            cancelled = std::move(locked->parked.wait);
                    }
                    if (cancelled) cancelled->complete({std::nullopt, true});
                });
                shared->parked = {ticket, detail::park<Outcome>(std::move(handler))};
            },
            asio::use_awaitable, state);
        co_return std::move(outcome.value);
    }

    // Whether the receiver still belongs to a channel (it was not moved from or released).
    bool valid() const noexcept { return static_cast<bool>(state_); }

  private:
    friend std::pair<OneShotSender<T>, OneShotReceiver<T>> make_one_shot<T>();
    explicit OneShotReceiver(std::shared_ptr<detail::OneShotState<T>> state) : state_(std::move(state)) {}

    // After this a send answers false; a value already delivered is dropped with the state.
    void release() noexcept {
        auto state = std::move(state_);
        if (!state) return;
        std::optional<T> unread;
        {
            std::lock_guard lock(state->mutex);
            state->receiver_alive = false;
            unread = std::move(state->value);
            state->value.reset();
        }
    }

    std::shared_ptr<detail::OneShotState<T>> state_;
};

template <class T>
std::pair<OneShotSender<T>, OneShotReceiver<T>> make_one_shot() {
    auto state = std::make_shared<detail::OneShotState<T>>();
    return {OneShotSender<T>(state), OneShotReceiver<T>(state)};
}

}  // namespace velka::runtime
