#pragma once
// Where Steam and Minecraft live on Windows: Steam's install location from the registry (the user's
// own key, then the machine's 32-bit and native keys), then Steam's default folder; Minecraft in the
// roaming application-data folder. Portable so that the rules can be tested anywhere; start-up
// composes it with the Windows registry and known-folder back-ends.

#include "platform/game_roots.hpp"
#include "platform/known_folders.hpp"
#include "platform/registry.hpp"

namespace velka::games {

class WindowsGameRoots final : public platform::GameRoots {
  public:
    // Both services must outlive this object.
    WindowsGameRoots(platform::Registry& registry, platform::KnownFolders& known_folders)
        : registry_(registry), known_folders_(known_folders) {}

    platform::PathStyle path_style() const override { return platform::PathStyle::windows; }
    std::vector<std::string> steam_root_candidates() override;
    std::optional<std::string> minecraft_folder() override;

  private:
    platform::Registry& registry_;
    platform::KnownFolders& known_folders_;
};

}  // namespace velka::games
