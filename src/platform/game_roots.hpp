#pragma once
// Where this machine keeps what game detection looks for: the folders that may be Steam's root and the
// folder Minecraft installs into. The detection itself (Steam's files, the games) is portable.

#include "platform/path_style.hpp"

#include <optional>
#include <string>
#include <vector>

namespace velka::platform {

class GameRoots {
  public:
    virtual ~GameRoots() = default;

    // The style of every path this object gives, and of the paths detection builds from them.
    virtual PathStyle path_style() const = 0;

    // Candidate Steam root folders, in the order they are to be tried. Blocking (may read the registry).
    virtual std::vector<std::string> steam_root_candidates() = 0;

    // The folder Minecraft keeps its installation in, whether or not it exists; nothing when the
    // machine cannot say where it would be. Blocking.
    virtual std::optional<std::string> minecraft_folder() = 0;
};

}  // namespace velka::platform
