#include "runtime/cross_thread_event.hpp"

#include <asio/execution_context.hpp>

#include <unordered_set>
#include <vector>

namespace velka::runtime {

namespace event_detail {

struct WaitRegistry {
    std::mutex mutex;
    bool shut_down = false;
    std::unordered_set<std::shared_ptr<PendingWait>> pending;
};

struct PendingWait {
    std::shared_ptr<WaitRegistry> registry;
    std::unique_ptr<ErasedWaitHandler> handler;  // guarded by registry->mutex; null once completed or dropped
};

namespace {

class WaitService final : public asio::execution_context::service {
  public:
    static asio::execution_context::id id;

    explicit WaitService(asio::execution_context& context)
        : asio::execution_context::service(context), registry_(std::make_shared<WaitRegistry>()) {}

    const std::shared_ptr<WaitRegistry>& registry() const { return registry_; }

  private:
    // The context is going away: its pending waits will never run. Their handlers own suspended
    // coroutines, which are destroyed here, outside the lock, since their destructors may start
    // other work (abandoning a transfer).
    void shutdown() override {
        std::vector<std::unique_ptr<ErasedWaitHandler>> dropped;
        {
            std::lock_guard lock(registry_->mutex);
            registry_->shut_down = true;
            for (const auto& wait : registry_->pending) dropped.push_back(std::move(wait->handler));
            registry_->pending.clear();
        }
    }

    std::shared_ptr<WaitRegistry> registry_;
};

asio::execution_context::id WaitService::id;

}  // namespace

std::shared_ptr<PendingWait> register_wait(asio::execution_context& context,
                                           std::unique_ptr<ErasedWaitHandler> handler) {
    const auto& registry = asio::use_service<WaitService>(context).registry();
    auto wait = std::make_shared<PendingWait>(PendingWait{registry, nullptr});
    std::unique_ptr<ErasedWaitHandler> dropped;
    std::lock_guard lock(registry->mutex);
    if (registry->shut_down) {
        dropped = std::move(handler);
        return nullptr;
    }
    wait->handler = std::move(handler);
    registry->pending.insert(wait);
    return wait;
}

bool complete_wait(const std::shared_ptr<PendingWait>& wait, std::error_code error) {
    std::unique_ptr<ErasedWaitHandler> handler;
    // Posting under the registry's lock keeps the context's shutdown from running in between.
    std::lock_guard lock(wait->registry->mutex);
    if (!wait->handler) return false;
    handler = std::move(wait->handler);
    wait->registry->pending.erase(wait);
    handler->post(error);
    return true;
}

}  // namespace event_detail

void CrossThreadEvent::set() {
    std::lock_guard lock(mutex_);
    const auto waiting = std::move(waiting_);
    waiting_.reset();
    // A waiter that was cancelled meanwhile does not take the signal: keep it for the next one.
    if (!waiting || !event_detail::complete_wait(waiting, {})) signalled_ = true;
}

std::shared_ptr<event_detail::PendingWait> CrossThreadEvent::start(
    asio::execution_context& context, std::unique_ptr<event_detail::ErasedWaitHandler> handler) {
    std::lock_guard lock(mutex_);
    if (signalled_) {
        signalled_ = false;
        handler->post({});
        return nullptr;
    }
    waiting_ = event_detail::register_wait(context, std::move(handler));
    return waiting_;
}

}  // namespace velka::runtime
