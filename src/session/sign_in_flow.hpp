#pragma once
// The two process-wide facts about sign-in: whether one is running, and how to cancel it. sign_in sets
// the flag with an atomic swap (exactly one of two concurrent calls sees 0) and parks its cancel sender
// in the slot; cancel_sign_in takes the sender out and fires it. The slot's mutex is held only for a take,
// a replace or a send, never across an await.

#include "runtime/one_shot.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

namespace velka::session {

using CancelSender = runtime::OneShotSender<runtime::Signal>;
using CancelReceiver = runtime::OneShotReceiver<runtime::Signal>;

class SignInFlow {
  public:
    // 0: no sign-in; 1: a sign-in owns the flow.
    std::atomic<std::uint8_t> SIGN_IN_ACTIVE{0};

    // PENDING_CANCEL: puts `sender` in the slot, dropping whatever was there.
    void replace_pending_cancel(std::optional<CancelSender> sender) {
        std::optional<CancelSender> dropped;
        std::lock_guard lock(pending_cancel_mutex_);
        dropped = std::exchange(pending_cancel_, std::move(sender));
    }

    // Takes the slot's sender and, under the same lock, sends the signal: true when a receiver still
    // existed and got it.
    bool take_and_fire_pending_cancel() {
        std::lock_guard lock(pending_cancel_mutex_);
        std::optional<CancelSender> sender = std::exchange(pending_cancel_, std::nullopt);
        return sender && sender->send(runtime::Signal{});
    }

  private:
    std::mutex pending_cancel_mutex_;
    std::optional<CancelSender> pending_cancel_;
};

// The launcher's one flow.
SignInFlow& process_sign_in_flow();

}  // namespace velka::session
