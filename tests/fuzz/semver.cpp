// Release versions: SemVer texts re-read to themselves, and the order is a total order.
#include "formats/semver.hpp"
#include "fuzz_check.hpp"

#include <compare>

using velka::fuzz::require;
namespace update = velka::update;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = velka::fuzz::as_text(data, size);
    const std::string_view first = velka::fuzz::take_line(text);
    const auto a = update::parse_release_version(first);
    const auto b = update::parse_semver(text);
    if (a) {
        const auto again = update::parse_semver(update::to_string(*a));
        require(again && *again == *a, "to_string re-reads to the same version");
        require(update::compare_versions(*a, *a) == std::strong_ordering::equal, "a version equals itself");
        require(!update::is_newer_release(*a, *a), "a version is not newer than itself");
    }
    if (b) require(update::parse_release_version(text) == b, "strict SemVer is a release version");
    if (a && b) {
        const auto ab = update::compare_versions(*a, *b);
        require(ab == (0 <=> update::compare_versions(*b, *a)), "the order is antisymmetric");
        require((ab == 0) == (*a == *b), "equal in order exactly when equal");
        require(update::is_newer_release(*a, *b) == (ab > 0), "newer means greater");
    }
    return 0;
}
