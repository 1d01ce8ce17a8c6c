#pragma once
// Reading a registry value as text, the way Steam's install location is read. Portable: the registry
// back-end hands over raw bytes, and the decoding rules live here.

#include "platform/registry.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velka::games {

// The text of a REG_SZ, REG_EXPAND_SZ (not expanded) or REG_MULTI_SZ value as UTF-8: the data decoded
// as UTF-16LE (an odd last byte ignored, an unpaired surrogate becoming U+FFFD), trailing NULs removed,
// and for REG_MULTI_SZ every remaining NUL turned into a line feed. Nothing for any other type.
std::optional<std::string> decode_registry_text(const platform::RegistryValue& value);

// A value read and decoded; nothing when the key or value is missing or is not text.
std::optional<std::string> read_registry_text(platform::Registry& registry, platform::RegistryRoot root,
                                              std::string_view key, std::string_view name);

}  // namespace velka::games
