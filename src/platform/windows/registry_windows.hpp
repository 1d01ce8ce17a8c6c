#pragma once
// Registry reads through RegOpenKeyExW (KEY_READ, the process's native view) and RegQueryValueExW.

#include "platform/registry.hpp"

namespace velka::platform::windows {

class WindowsRegistry final : public Registry {
  public:
    // Queries into a buffer of 2048 bytes first and grows it to the size Windows reports when the value
    // is larger. Any type is handed over; what counts as text is the caller's rule.
    std::optional<RegistryValue> read_value(RegistryRoot root, std::string_view key,
                                            std::string_view name) override;
};

}  // namespace velka::platform::windows
