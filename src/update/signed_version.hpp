#pragma once
// The release version a package was signed for, as the trusted comment records it, so that a genuine
// package of one release cannot be passed off as another.

#include <optional>
#include <string_view>

namespace velka::update {

// The value of the first TAB-separated field of the trusted comment that begins with "version:", up to
// the next TAB; nothing when there is no such field.
std::optional<std::string_view> signed_version_field(std::string_view trusted_comment);

// Whether the signed version names the announced release: equal in every SemVer part when both parse
// (leading "v"s removed), else equal byte for byte.
bool is_same_release(std::string_view signed_version, std::string_view announced_version);

}  // namespace velka::update
