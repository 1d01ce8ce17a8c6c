// Release versions: SemVer texts re-read to themselves, the order is a total order, and it agrees with
// SemVer 2.0.0's precedence (section 11) as worked out here from the two texts alone.
#include "formats/semver.hpp"
#include "fuzz_check.hpp"

#include <algorithm>
#include <compare>
#include <string_view>

using velka::fuzz::require;
namespace update = velka::update;

namespace {

// The text up to the first `separator` (all of it without one), taken off the front with the separator.
std::string_view take_until(std::string_view& text, char separator) {
    const auto end = text.find(separator);
    const std::string_view part = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return part;
}

bool is_digits(std::string_view identifier) {
    return std::all_of(identifier.begin(), identifier.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numbers of any length: valid SemVer has no leading zeros in the parts that count, so the longer
// number is the larger, and digits of one length compare as text.
std::strong_ordering compare_numbers(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a <=> b;
}

// "Identifiers consisting of only digits are compared numerically. Identifiers with letters or hyphens
// are compared lexically in ASCII sort order. Numeric identifiers always have lower precedence than
// non-numeric identifiers."
std::strong_ordering compare_pre_release_identifiers(std::string_view a, std::string_view b) {
    const bool a_numeric = is_digits(a);
    const bool b_numeric = is_digits(b);
    if (a_numeric && b_numeric) return compare_numbers(a, b);
    if (a_numeric) return std::strong_ordering::less;
    if (b_numeric) return std::strong_ordering::greater;
    return a <=> b;
}

// The precedence of two texts that are strict SemVer 2.0.0. Build metadata does not figure in it.
std::strong_ordering precedence(std::string_view a, std::string_view b) {
    a = take_until(a, '+');
    b = take_until(b, '+');
    // The first "-" starts the pre-release part: the version core has none.
    std::string_view a_core = take_until(a, '-');
    std::string_view b_core = take_until(b, '-');
    // "Major, minor, and patch versions are always compared numerically."
    for (int i = 0; i < 3; ++i) {
        if (auto order = compare_numbers(take_until(a_core, '.'), take_until(b_core, '.')); order != 0)
            return order;
    }
    // "When major, minor, and patch are equal, a pre-release version has lower precedence than a normal
    // version."
    if (a.empty() != b.empty()) return a.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    // "... comparing each dot separated identifier from left to right until a difference is found ... A
    // larger set of pre-release fields has a higher precedence than a smaller one, if all of the
    // preceding identifiers are equal."
    while (!a.empty() && !b.empty()) {
        const auto order = compare_pre_release_identifiers(take_until(a, '.'), take_until(b, '.'));
        if (order != 0) return order;
    }
    return a.empty() == b.empty() ? std::strong_ordering::equal
           : a.empty()            ? std::strong_ordering::less
                                  : std::strong_ordering::greater;
}

std::string_view without_leading_v(std::string_view text) {
    const auto first = text.find_first_not_of('v');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace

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
        // The build part only breaks ties that SemVer's precedence leaves.
        const auto by_precedence = precedence(without_leading_v(first), text);
        require(by_precedence == 0 || ab == by_precedence, "the order follows SemVer precedence");
    }
    return 0;
}
