#pragma once
// Read access to the Windows registry, one value at a time. The back-end hands over the value as
// stored (its type code and raw bytes); what a value means is decided by the caller, portably.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::platform {

enum class RegistryRoot {
    current_user,   // HKEY_CURRENT_USER
    local_machine,  // HKEY_LOCAL_MACHINE
};

// The registry's own type codes (winnt.h), so values pass through unchanged.
namespace registry_type {
inline constexpr std::uint32_t kString = 1;        // REG_SZ
inline constexpr std::uint32_t kExpandString = 2;  // REG_EXPAND_SZ
inline constexpr std::uint32_t kBinary = 3;        // REG_BINARY
inline constexpr std::uint32_t kDword = 4;         // REG_DWORD
inline constexpr std::uint32_t kMultiString = 7;   // REG_MULTI_SZ
}  // namespace registry_type

struct RegistryValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;  // the raw bytes of the value, of any length
};

class Registry {
  public:
    virtual ~Registry() = default;

    // Opens `key` (UTF-8, '\' separated) under `root` with read access in the process's native view
    // and reads the value called `name` in full. Nothing when the key does not open or the value
    // cannot be read. Blocking.
    virtual std::optional<RegistryValue> read_value(RegistryRoot root, std::string_view key,
                                                    std::string_view name) = 0;
};

}  // namespace velka::platform
