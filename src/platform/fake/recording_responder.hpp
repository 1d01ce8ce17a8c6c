#pragma once
// Test double: records every answer given to one command call, with the thread that gave it, and lets
// a test wait for the first answer of a call that is answered from a task.

#include "platform/command_channel.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace velka::platform {

class RecordingResponder final : public Responder {
  public:
    struct Answer {
        bool resolved = false;  // false: rejected
        nlohmann::ordered_json value;
        std::thread::id thread;
    };

    void resolve(nlohmann::ordered_json value) override { record(true, std::move(value)); }
    void reject(nlohmann::ordered_json error) override { record(false, std::move(error)); }

    std::vector<Answer> answers() const {
        std::lock_guard lock(mutex_);
        return answers_;
    }

    // Returns as soon as the first answer is there. The guard only keeps a broken test from hanging
    // the suite; no test relies on it running out.
    std::optional<Answer> wait_for_answer(std::chrono::seconds guard = std::chrono::seconds(30)) const {
        std::unique_lock lock(mutex_);
        if (!answered_.wait_for(lock, guard, [this] { return !answers_.empty(); })) return std::nullopt;
        return answers_.front();
    }

  private:
    void record(bool resolved, nlohmann::ordered_json value) {
        {
            std::lock_guard lock(mutex_);
            answers_.push_back({resolved, std::move(value), std::this_thread::get_id()});
        }
        answered_.notify_all();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable answered_;
    std::vector<Answer> answers_;
};

}  // namespace velka::platform
