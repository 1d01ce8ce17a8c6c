#pragma once
// One line naming a Windows error code, for failure texts that go to diagnostics and tests only.

#include <cstdint>
#include <string>
#include <string_view>

namespace velka::platform::windows {

// "<what> failed: Windows error <code> (<system message>)"; the message part is left out when the
// system has none for the code.
std::string describe_windows_error(std::string_view what, std::uint32_t code);

}  // namespace velka::platform::windows
