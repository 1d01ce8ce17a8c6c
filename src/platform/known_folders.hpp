#pragma once
// The user's well-known folders as the operating system names them.

#include <optional>
#include <string>

namespace velka::platform {

class KnownFolders {
  public:
    virtual ~KnownFolders() = default;

    // The roaming application-data folder (Windows: FOLDERID_RoamingAppData), as UTF-8 text; nothing
    // when the system cannot name it. Blocking.
    virtual std::optional<std::string> roaming_app_data() = 0;
};

}  // namespace velka::platform
