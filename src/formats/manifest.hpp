#pragma once
// The update manifest that the update host publishes: the newest release, its notes and date, and where
// each platform's signed installer package is.

#include "core/result.hpp"
#include "formats/rfc3339.hpp"
#include "formats/semver.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velka::update {

// A package's download URL (as written; it parses as a URL) and its minisign signature text.
struct PackageLink {
    std::string url;
    std::string signature;

    friend bool operator==(const PackageLink&, const PackageLink&) = default;
};

// Platform key -> package, for the per-platform form.
using PlatformTable = std::map<std::string, PackageLink, std::less<>>;

struct UpdateManifest {
    SemVer version;  // leading "v"s already removed
    std::optional<std::string> notes;
    std::optional<DateTime> pub_date;
    // The per-platform form, or the single-package form whose one package serves every platform.
    std::variant<PlatformTable, PackageLink> packages;
};

enum class ManifestError {
    syntax,             // not JSON the strict reader accepts (too deep included)
    duplicate_member,   // a member name given twice in one object (`version` and `name` included)
    not_an_object,      // the document is not a JSON object
    wrong_type,         // a known member, or a platform entry, has the wrong JSON type
    missing_version,    // neither `version` nor `name`
    bad_version,        // not SemVer 2.0.0 after removing leading "v"s
    bad_pub_date,       // not an RFC 3339 date-time
    bad_url,            // a `url` text that does not parse as a URL
    missing_url,        // the single-package form or a platform entry without `url`
    missing_signature,  // the single-package form or a platform entry without `signature`
};

// Reads a manifest strictly: exact member names, unknown members ignored, every listed member checked for
// its type and syntax whichever form the manifest is in. Never throws.
Result<UpdateManifest, ManifestError> read_manifest(std::string_view json_text);

// The package for `platform_key`: the single package, or the per-platform entry under exactly that key
// (byte for byte). Nothing when the per-platform form has no such key, whatever the top level holds.
std::optional<PackageLink> choose_package(const UpdateManifest& manifest, std::string_view platform_key);

}  // namespace velka::update
