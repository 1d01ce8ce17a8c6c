#pragma once
// Known folders through the shell's SHGetKnownFolderPath.

#include "platform/known_folders.hpp"

namespace velka::platform::windows {

class WindowsKnownFolders final : public KnownFolders {
  public:
    // FOLDERID_RoamingAppData, flags 0, the current user's token.
    std::optional<std::string> roaming_app_data() override;
};

}  // namespace velka::platform::windows
