// The update manifest: never throws, refuses a text that names a key twice in one object, and what it
// accepts is internally consistent, its texts being ones the manifest writes (a number too large for a
// double elsewhere in it must not change them).
#include "duplicate_keys.hpp"
#include "formats/manifest.hpp"
#include "formats/url.hpp"
#include "fuzz_check.hpp"
#include "json_text.hpp"

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

using velka::fuzz::require;
namespace update = velka::update;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    const auto manifest = update::read_manifest(text);
    if (!manifest) return 0;
    require(!velka::fuzz::has_duplicate_key(text), "a manifest with a duplicate key is refused");
    const std::vector<std::string> written = velka::fuzz::json_strings(text);
    const auto is_written = [&written](const std::string& read) {
        return std::find(written.begin(), written.end(), read) != written.end();
    };
    if (manifest->notes) require(is_written(*manifest->notes), "the notes are a string the manifest writes");
    const auto version = update::parse_semver(update::to_string(manifest->version));
    require(version && *version == manifest->version, "the version's text re-reads to the version");
    const auto check = [&is_written](const update::PackageLink& link) {
        require(velka::net::parse_url(link.url).ok(), "a package URL parses");
        require(is_written(link.url) && is_written(link.signature),
                "a package's URL and signature are strings the manifest writes");
    };
    if (const auto* single = std::get_if<update::PackageLink>(&manifest->packages)) {
        check(*single);
        require(update::choose_package(*manifest, "windows-x86_64") == *single,
                "one package serves every platform");
    } else {
        for (const auto& [key, link] : std::get<update::PlatformTable>(manifest->packages)) {
            check(link);
            require(is_written(key), "a platform key is a string the manifest writes");
            require(update::choose_package(*manifest, key) == link, "each platform gets its own entry");
        }
        // Member names are well-formed UTF-8, which a lone 0xFF never is: no entry can serve this key.
        require(!update::choose_package(*manifest, "\xFF"), "a platform without an entry gets nothing");
    }
    return 0;
}
