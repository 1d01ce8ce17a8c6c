#pragma once
// A counting semaphore whose permits are only ever taken without waiting: try_acquire gives a Permit
// or nothing, and the Permit gives itself back when it is destroyed, on whatever thread that happens.
// The pool's count outlives the pool object, so a Permit may outlive the code that made the pool.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

namespace velka::runtime {

class Permit {
  public:
    Permit(Permit&&) noexcept = default;
    Permit& operator=(Permit&& other) noexcept {
        if (this != &other) {
            release();
            free_ = std::move(other.free_);
        }
        return *this;
    }
    Permit(const Permit&) = delete;
    Permit& operator=(const Permit&) = delete;
    ~Permit() { release(); }

  private:
    friend class PermitPool;
    explicit Permit(std::shared_ptr<std::atomic<std::size_t>> free) : free_(std::move(free)) {}

    void release() noexcept {
        if (free_) {
            free_->fetch_add(1, std::memory_order_acq_rel);
            free_.reset();
        }
    }

    std::shared_ptr<std::atomic<std::size_t>> free_;
};

class PermitPool {
  public:
    explicit PermitPool(std::size_t permits) : free_(std::make_shared<std::atomic<std::size_t>>(permits)) {}

    std::optional<Permit> try_acquire() {
        std::size_t available = free_->load(std::memory_order_acquire);
        while (available > 0) {
            if (free_->compare_exchange_weak(available, available - 1, std::memory_order_acq_rel)) {
                return Permit(free_);
            }
        }
        return std::nullopt;
    }

    std::size_t available() const { return free_->load(std::memory_order_acquire); }

  private:
    std::shared_ptr<std::atomic<std::size_t>> free_;
};

}  // namespace velka::runtime
