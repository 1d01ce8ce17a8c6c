#pragma once
// Test double: known folders as the test sets them.

#include "platform/known_folders.hpp"

namespace velka::platform {

class FakeKnownFolders final : public KnownFolders {
  public:
    explicit FakeKnownFolders(std::optional<std::string> roaming = std::nullopt)
        : roaming_(std::move(roaming)) {}

    std::optional<std::string> roaming_app_data() override { return roaming_; }

  private:
    std::optional<std::string> roaming_;
};

}  // namespace velka::platform
