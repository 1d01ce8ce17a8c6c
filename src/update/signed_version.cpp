/*
 * Extracts the version field from a signature's trusted comment and compares it with the announced
 * release version.
 */
#include "update/signed_version.hpp"

#include "formats/semver.hpp"

namespace velka::update {

std::optional<std::string_view> signed_version_field(std::string_view trusted_comment) {
    constexpr std::string_view kVersionPrefix = "version:";
    while (true) {
        // Walks the TAB-separated fields from left to right. Example: "timestamp:1\tversion:2.0"
        // yields "2.0" on the second pass.
        const auto tab = trusted_comment.find('\t');
        const auto field = trusted_comment.substr(0, tab);
        if (field.starts_with(kVersionPrefix)) return field.substr(kVersionPrefix.size());
        if (tab == std::string_view::npos) return std::nullopt;
        trusted_comment.remove_prefix(tab + 1);
    }
}

bool is_same_release(std::string_view signed_version, std::string_view announced_version) {
    const auto signed_semver = parse_release_version(signed_version);
    const auto announced_semver = parse_release_version(announced_version);
    // When either version fails to parse, only an exact byte-for-byte match counts as the same
    // release.
    if (signed_semver && announced_semver) return *signed_semver == *announced_semver;
    return signed_version == announced_version;
}

}  // namespace velka::update
