/*
 * Guards one optional release with a mutex. Each method holds the lock only for a single swap,
 * move or copy.
 */
#include "update/pending_update.hpp"

namespace velka::update {

void PendingUpdate::replace(std::optional<AvailableUpdate> result) {
    std::optional<AvailableUpdate> previous;
    {
        std::lock_guard lock(mutex_);
        // The old release moves into previous, whose destructor runs after the lock_guard's scope
        // has ended.
        previous.swap(release_);
        release_ = std::move(result);
    }
    // The old release is destroyed outside the lock.
}

std::optional<AvailableUpdate> PendingUpdate::take() {
    std::lock_guard lock(mutex_);
    std::optional<AvailableUpdate> taken;
    taken.swap(release_);
    return taken;
}

bool PendingUpdate::put_back(AvailableUpdate release) {
    std::lock_guard lock(mutex_);
    // A filled slot means a check stored a result in the meantime, and that result is kept.
    if (release_) return false;
    release_ = std::move(release);
    return true;
}

std::optional<AvailableUpdate> PendingUpdate::peek() const {
    std::lock_guard lock(mutex_);
    return release_;
}

}  // namespace velka::update
