#include "formats/manifest.hpp"

#include "formats/strict_json.hpp"
#include "formats/url.hpp"

namespace velka::update {
namespace {

using Json = nlohmann::json;

const Json* find_member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// A member that may be text, null or absent; null and absent both mean "not given".
Result<std::optional<std::string>, ManifestError> optional_text(const Json& object, const char* name) {
    const Json* value = find_member(object, name);
    if (value == nullptr || value->is_null()) return std::optional<std::string>{};
    if (!value->is_string()) return fail(ManifestError::wrong_type);
    return std::optional<std::string>{value->get<std::string>()};
}

Result<std::optional<std::string>, ManifestError> optional_url(const Json& object) {
    auto url = optional_text(object, "url");
    if (url.ok() && url->has_value() && !net::parse_url(**url).ok()) return fail(ManifestError::bad_url);
    return url;
}

Result<SemVer, ManifestError> read_version(const Json& manifest) {
    const Json* version = find_member(manifest, "version");
    const Json* name = find_member(manifest, "name");
    // `name` is another spelling of the same member, so giving both is giving it twice.
    if (version != nullptr && name != nullptr) return fail(ManifestError::duplicate_member);
    const Json* given = version != nullptr ? version : name;
    if (given == nullptr) return fail(ManifestError::missing_version);
    if (!given->is_string()) return fail(ManifestError::wrong_type);
    auto parsed = parse_release_version(given->get_ref<const std::string&>());
    if (!parsed) return fail(ManifestError::bad_version);
    return std::move(*parsed);
}

Result<std::optional<DateTime>, ManifestError> read_pub_date(const Json& manifest) {
    auto text = optional_text(manifest, "pub_date");
    if (!text.ok()) return fail(text.error());
    if (!text->has_value()) return std::optional<DateTime>{};
    auto date = parse_rfc3339(**text);
    if (!date) return fail(ManifestError::bad_pub_date);
    return std::optional<DateTime>{std::move(*date)};
}

// Both parts of a package link; a missing part makes the manifest invalid.
Result<PackageLink, ManifestError> complete_link(std::optional<std::string> url,
                                                 std::optional<std::string> signature) {
    if (!url) return fail(ManifestError::missing_url);
    if (!signature) return fail(ManifestError::missing_signature);
    return PackageLink{std::move(*url), std::move(*signature)};
}

Result<PlatformTable, ManifestError> read_platforms(const Json& platforms) {
    if (!platforms.is_object()) return fail(ManifestError::wrong_type);
    PlatformTable table;
    for (const auto& [key, entry] : platforms.items()) {
        if (!entry.is_object()) return fail(ManifestError::wrong_type);
        // Inside an entry both members are required texts: null is a wrong type there, not absence.
        for (const char* name : {"url", "signature"}) {
            const Json* value = find_member(entry, name);
            if (value != nullptr && !value->is_string()) return fail(ManifestError::wrong_type);
        }
        auto url = optional_url(entry);
        if (!url.ok()) return fail(url.error());
        auto link = complete_link(std::move(*url), optional_text(entry, "signature").value());
        if (!link.ok()) return fail(link.error());
        table.emplace(key, std::move(*link));
    }
    return table;
}

}  // namespace

Result<UpdateManifest, ManifestError> read_manifest(std::string_view json_text) {
    // Members the manifest does not name are ignored, whatever they hold: a number too large for the
    // reader must not make an otherwise good manifest invalid.
    auto document = net::parse_json_strict(json_text, net::JsonNumberOverflow::as_infinity);
    if (!document.ok()) {
        const bool duplicate = document.error().kind == net::JsonError::Kind::duplicate_key;
        return fail(duplicate ? ManifestError::duplicate_member : ManifestError::syntax);
    }
    const Json& json = *document;
    if (!json.is_object()) return fail(ManifestError::not_an_object);

    auto version = read_version(json);
    if (!version.ok()) return fail(version.error());
    auto notes = optional_text(json, "notes");
    if (!notes.ok()) return fail(notes.error());
    auto pub_date = read_pub_date(json);
    if (!pub_date.ok()) return fail(pub_date.error());

    // The top-level `url` and `signature` are checked in either form, though only the single-package form
    // uses them: a manifest with a malformed member is refused whole.
    auto top_url = optional_url(json);
    if (!top_url.ok()) return fail(top_url.error());
    auto top_signature = optional_text(json, "signature");
    if (!top_signature.ok()) return fail(top_signature.error());

    UpdateManifest manifest{std::move(*version), std::move(*notes), std::move(*pub_date), PlatformTable{}};

    const Json* platforms = find_member(json, "platforms");
    if (platforms != nullptr && !platforms->is_null()) {
        auto table = read_platforms(*platforms);
        if (!table.ok()) return fail(table.error());
        manifest.packages = std::move(*table);
    } else {
        auto link = complete_link(std::move(*top_url), std::move(*top_signature));
        if (!link.ok()) return fail(link.error());
        manifest.packages = std::move(*link);
    }
    return manifest;
}

std::optional<PackageLink> choose_package(const UpdateManifest& manifest, std::string_view platform_key) {
    if (const auto* single = std::get_if<PackageLink>(&manifest.packages)) return *single;
    const auto& table = std::get<PlatformTable>(manifest.packages);
    const auto it = table.find(platform_key);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace velka::update
