#pragma once
// Where Steam and Minecraft live on Linux, below the user's home folder: Steam's usual roots (the
// ~/.steam/steam link, its data folder, and the Flatpak sandbox's copy) and ~/.minecraft.

#include "platform/game_roots.hpp"

namespace velka::platform {

class LinuxGameRoots final : public GameRoots {
  public:
    // `home` is the user's home folder; without one, or with a relative one, nothing is looked for.
    explicit LinuxGameRoots(std::optional<std::string> home);

    // The home folder from HOME, else from the user database.
    static LinuxGameRoots from_environment();

    PathStyle path_style() const override { return PathStyle::posix; }
    std::vector<std::string> steam_root_candidates() override;
    std::optional<std::string> minecraft_folder() override;

  private:
    std::optional<std::string> home_;
};

}  // namespace velka::platform
