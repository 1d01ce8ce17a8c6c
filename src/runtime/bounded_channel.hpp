#pragma once
// A bounded multi-producer, single-consumer channel. Senders are cloned by copying; a send waits for
// room when `capacity` messages are queued. Dropping the receiver closes the channel: queued messages
// are destroyed and every waiting or later send answers false (its message destroyed with it). When the
// last sender is gone, the receiver sees the end after the queued messages.
//
//   auto [sender, receiver] = make_bounded_channel<Message>(4);
//   bool delivered = co_await sender.send(std::move(message));
//   std::optional<Message> next = co_await receiver.receive();  // nullopt: no sender left
//
// A receive can be raced with asio's `||`; a cancelled receive takes nothing out of the channel.

#include "runtime/pending_wait.hpp"

#include <asio/awaitable.hpp>
#include <asio/use_awaitable.hpp>

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace velka::runtime {

namespace detail {

template <class T>
struct ChannelState {
    struct ReceiveOutcome {
        std::optional<T> message;
    };
    // A send parked for room: its message waits here, not in the queue.
    struct ParkedSend {
        std::uint64_t ticket = 0;
        std::optional<T> message;
        std::unique_ptr<PendingWait<bool>> wait;
    };

    explicit ChannelState(std::size_t queue_capacity) : capacity(queue_capacity == 0 ? 1 : queue_capacity) {}

    std::mutex mutex;
    const std::size_t capacity;
    std::deque<T> queue;
    std::size_t senders = 1;
    bool receiver_alive = true;
    std::uint64_t next_ticket = 1;
    ParkedWait<ReceiveOutcome> receive;
    std::deque<ParkedSend> parked_sends;

    // Under the lock: after a message left the queue, the oldest parked send may move in. Returns the
    // send to complete (with true) once the lock is released.
    std::unique_ptr<PendingWait<bool>> admit_parked_send() {
        if (parked_sends.empty() || queue.size() >= capacity) return nullptr;
        ParkedSend next = std::move(parked_sends.front());
        parked_sends.pop_front();
        queue.push_back(std::move(*next.message));
        return std::move(next.wait);
    }
};

}  // namespace detail

template <class T>
class BoundedSender;
template <class T>
class BoundedReceiver;
template <class T>
std::pair<BoundedSender<T>, BoundedReceiver<T>> make_bounded_channel(std::size_t capacity);

template <class T>
class BoundedSender {
  public:
    BoundedSender() = default;
    BoundedSender(const BoundedSender& other) : state_(other.state_) {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            ++state_->senders;
        }
    }
    BoundedSender& operator=(const BoundedSender& other) {
        if (this != &other) *this = BoundedSender(other);
        return *this;
    }
    BoundedSender(BoundedSender&&) noexcept = default;
    BoundedSender& operator=(BoundedSender&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~BoundedSender() { release(); }

    // True once the message is queued (or handed to the waiting receiver); false when the receiver is
    // gone, now or while this send waited for room. The message is destroyed when it is not delivered.
    asio::awaitable<bool> send(T message) {
        auto state = state_;
        if (!state) co_return false;
        using State = detail::ChannelState<T>;
        using ReceiveOutcome = typename State::ReceiveOutcome;
        std::unique_ptr<detail::PendingWait<ReceiveOutcome>> receiver_waiting;
        {
            std::unique_lock lock(state->mutex);
            if (!state->receiver_alive) {
                lock.unlock();
                co_return false;
            }
            if (state->receive.wait) {
                receiver_waiting = std::move(state->receive.wait);
            } else if (state->queue.size() < state->capacity) {
                state->queue.push_back(std::move(message));
                co_return true;
            }
        }
        if (receiver_waiting) {
            receiver_waiting->complete({std::move(message)});
            co_return true;
        }
        co_return co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(bool)>(
            [](auto handler, std::shared_ptr<State> shared, T pending) {
                std::unique_lock lock(shared->mutex);
                // The receiver may have made room or gone while the lock was free.
                if (!shared->receiver_alive) {
                    lock.unlock();
                    detail::park<bool>(std::move(handler))->complete(false);
                    return;
                }
                if (shared->receive.wait) {
                    auto waiting = std::move(shared->receive.wait);
                    lock.unlock();
                    waiting->complete({std::move(pending)});
                    detail::park<bool>(std::move(handler))->complete(true);
                    return;
                }
                if (shared->queue.size() < shared->capacity) {
                    shared->queue.push_back(std::move(pending));
                    lock.unlock();
                    detail::park<bool>(std::move(handler))->complete(true);
                    return;
                }
                const auto ticket = shared->next_ticket++;
                detail::connect_cancellation(handler, [weak = std::weak_ptr(shared), ticket] {
                    auto locked = weak.lock();
                    if (!locked) return;
                    std::optional<typename State::ParkedSend> cancelled;
                    {
                        std::lock_guard guard(locked->mutex);
                        auto& sends = locked->parked_sends;
                        for (auto it = sends.begin(); it != sends.end(); ++it) {
                            if (it->ticket == ticket) {
                                cancelled.emplace(std::move(*it));
                                sends.erase(it);
                                break;
                            }
                        }
                    }
                    if (cancelled) cancelled->wait->complete(false);
                });
                shared->parked_sends.push_back(
                    {ticket, std::move(pending), detail::park<bool>(std::move(handler))});
            },
            asio::use_awaitable, state, std::move(message));
    }

    bool valid() const noexcept { return static_cast<bool>(state_); }

  private:
    friend std::pair<BoundedSender<T>, BoundedReceiver<T>> make_bounded_channel<T>(std::size_t);
    explicit BoundedSender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}

    // The last sender's departure ends a receive that waits on an empty queue.
    void release() noexcept {
        auto state = std::move(state_);
        if (!state) return;
        std::unique_ptr<detail::PendingWait<typename detail::ChannelState<T>::ReceiveOutcome>> waiting;
        {
            std::lock_guard lock(state->mutex);
            if (--state->senders == 0 && state->queue.empty()) waiting = std::move(state->receive.wait);
        }
        if (waiting) waiting->complete({});
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
class BoundedReceiver {
  public:
    BoundedReceiver() = default;
    BoundedReceiver(BoundedReceiver&&) noexcept = default;
    BoundedReceiver& operator=(BoundedReceiver&& other) noexcept {
        if (this != &other) {
            release();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    BoundedReceiver(const BoundedReceiver&) = delete;
    BoundedReceiver& operator=(const BoundedReceiver&) = delete;
    ~BoundedReceiver() { release(); }

    // The next message, or nullopt once every sender is gone and the queue is empty. One receive at a
    // time.
    asio::awaitable<std::optional<T>> receive() {
        auto state = state_;
        if (!state) co_return std::nullopt;
        using State = detail::ChannelState<T>;
        using ReceiveOutcome = typename State::ReceiveOutcome;
        ReceiveOutcome outcome =
            co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(ReceiveOutcome)>(
                [](auto handler, std::shared_ptr<State> shared) {
                    std::unique_lock lock(shared->mutex);
                    if (!shared->queue.empty()) {
                        ReceiveOutcome ready{std::move(shared->queue.front())};
                        shared->queue.pop_front();
                        auto admitted = shared->admit_parked_send();
                        lock.unlock();
                        if (admitted) admitted->complete(true);
                        detail::park<ReceiveOutcome>(std::move(handler))->complete(std::move(ready));
                        return;
                    }
                    if (shared->senders == 0) {
                        lock.unlock();
                        detail::park<ReceiveOutcome>(std::move(handler))->complete({});
                        return;
                    }
                    const auto ticket = shared->next_ticket++;
                    detail::connect_cancellation(handler, [weak = std::weak_ptr(shared), ticket] {
                        auto locked = weak.lock();
                        if (!locked) return;
                        std::unique_ptr<detail::PendingWait<ReceiveOutcome>> cancelled;
                        {
                            std::lock_guard guard(locked->mutex);
                            if (locked->receive.wait && locked->receive.ticket == ticket)
                                cancelled = std::move(locked->receive.wait);
                        }
                        if (cancelled) cancelled->complete({});
                    });
                    shared->receive = {ticket, detail::park<ReceiveOutcome>(std::move(handler))};
                },
                asio::use_awaitable, state);
        co_return std::move(outcome.message);
    }

    bool valid() const noexcept { return static_cast<bool>(state_); }

  private:
    friend std::pair<BoundedSender<T>, BoundedReceiver<T>> make_bounded_channel<T>(std::size_t);
    explicit BoundedReceiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}

    // Closes the channel: queued messages are destroyed and waiting sends answer false, all outside
    // the lock, since a message's destructor may wake someone else.
    void release() noexcept {
        auto state = std::move(state_);
        if (!state) return;
        std::deque<T> dropped;
        std::deque<typename detail::ChannelState<T>::ParkedSend> refused;
        {
            std::lock_guard lock(state->mutex);
            state->receiver_alive = false;
            dropped.swap(state->queue);
            refused.swap(state->parked_sends);
        }
        dropped.clear();
        for (auto& send : refused) {
            send.message.reset();
            send.wait->complete(false);
        }
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <class T>
std::pair<BoundedSender<T>, BoundedReceiver<T>> make_bounded_channel(std::size_t capacity) {
    auto state = std::make_shared<detail::ChannelState<T>>(capacity);
    return {BoundedSender<T>(state), BoundedReceiver<T>(state)};
}

}  // namespace velka::runtime
