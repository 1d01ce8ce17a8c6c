#pragma once
// Release versions: SemVer 2.0.0 syntax, and the ordering the updater uses to decide what is newer.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::update {

struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;  // dot-separated identifiers after "-"
    std::vector<std::string> build;        // dot-separated identifiers after "+"

    friend bool operator==(const SemVer&, const SemVer&) = default;
};

// Strict SemVer 2.0.0: three numbers without leading zeros, optional pre-release and build parts.
std::optional<SemVer> parse_semver(std::string_view text);

// A release version as manifests and trusted comments write it: any number of leading "v" characters are
// removed, the rest must be strict SemVer 2.0.0.
std::optional<SemVer> parse_release_version(std::string_view text);

// The canonical text: "major.minor.patch[-pre][+build]".
std::string to_string(const SemVer& version);

// SemVer 2.0.0 precedence, then the build part: a version without one ranks below the same version with
// one, so that a rebuild of the running release counts as newer. Two different build parts are ordered
// identifier by identifier like pre-release parts, which keeps the order total and consistent with ==.
std::strong_ordering compare_versions(const SemVer& a, const SemVer& b);

// The updater's version rule (downgrades are not allowed): a release is offered exactly when it is
// greater than the running version; an equal one is not newer.
bool is_newer_release(const SemVer& release, const SemVer& running);

}  // namespace velka::update
