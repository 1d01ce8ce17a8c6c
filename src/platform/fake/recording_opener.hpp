#pragma once
// Test double: records every URI it is asked to open and answers as scripted.

#include "platform/opener.hpp"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace velka::platform {

class RecordingOpener final : public Opener {
  public:
    // Return an empty text to succeed, or the failure text.
    using Script = std::function<std::string(const std::string& uri)>;

    explicit RecordingOpener(Script script = {}) : script_(std::move(script)) {}

    Result<Ok, std::string> open(const std::string& uri) override {
        std::string failure;
        {
            std::lock_guard lock(mutex_);
            opened_.push_back(uri);
        }
        if (script_) failure = script_(uri);
        if (!failure.empty()) return fail(failure);
        return Ok{};
    }

    std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }

  private:
    Script script_;
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
};

}  // namespace velka::platform
