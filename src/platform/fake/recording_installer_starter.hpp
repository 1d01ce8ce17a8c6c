#pragma once
// Test double: records every installer start, with what the package file held at that moment, and
// answers as scripted.

#include "platform/installer_starter.hpp"

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velka::platform {

class RecordingInstallerStarter final : public InstallerStarter {
  public:
    struct Start {
        InstallerProgram program;
        std::string package_path;
        std::string parameters;
        std::optional<std::string> package_content;  // nothing when the file could not be read
    };

    // Empty to succeed, or the failure text.
    explicit RecordingInstallerStarter(std::string failure = {}) : failure_(std::move(failure)) {}

    Result<Ok, std::string> start(InstallerProgram program, const std::string& package_path,
                                  const std::string& parameters) override {
        Start start{program, package_path, parameters, read_whole(package_path)};
        {
            std::lock_guard lock(mutex_);
            starts_.push_back(std::move(start));
        }
        if (!failure_.empty()) return fail(failure_);
        return Ok{};
    }

    std::vector<Start> starts() const {
        std::lock_guard lock(mutex_);
        return starts_;
    }

  private:
    static std::optional<std::string> read_whole(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::string failure_;
    mutable std::mutex mutex_;
    std::vector<Start> starts_;
};

}  // namespace velka::platform
