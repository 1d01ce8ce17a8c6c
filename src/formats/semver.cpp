/*
 * Parses and orders SemVer 2.0.0 versions. parse_semver peels the text from the right: first the
 * build part after the first '+', then the pre-release part after the first '-' of what remains,
 * and last the three dot-separated numbers. Each number must have no leading zeros and must fit in
 * 64 bits. Identifiers are kept as strings and classed as numeric or not only when compared, so
 * build identifiers with leading zeros still order by value. compare_versions ranks the numbers,
 * then pre-release, then build, and is_newer_release is a strict greater-than on that order.
 */
#include "formats/semver.hpp"

#include <algorithm>
#include <limits>

namespace velka::update {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_numeric(std::string_view identifier) {
    return std::all_of(identifier.begin(), identifier.end(), is_digit);
}

std::optional<std::uint64_t> parse_number(std::string_view text) {
    if (text.empty() || !is_numeric(text)) return std::nullopt;
    // "0" passes, "01" does not.
    if (text.size() > 1 && text.front() == '0') return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // value * 10 + digit fits exactly when value <= (max - digit) / 10. Example: for
        // "18446744073709551616" the value before the last digit is 1844674407370955161, which is
        // above (max - 6) / 10 = 1844674407370955160, so it fails; the last digit 5 would pass.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Splits a dot-separated identifier list; pre-release numeric identifiers must not have leading zeros,
// build identifiers may.
std::optional<std::vector<std::string>> parse_identifiers(std::string_view text, bool is_pre_release) {
    std::vector<std::string> identifiers;
    while (true) {
        const auto dot = text.find('.');
        const auto identifier = text.substr(0, dot);
        // An empty identifier, as in "1.0.0-", "a..b" or a trailing dot, fails here.
        if (identifier.empty() || !std::all_of(identifier.begin(), identifier.end(), is_identifier_char)) {
            return std::nullopt;
        }
        // "0" alone is allowed and "01" is refused, but "0a" and "alpha01" are not all digits and
        // are accepted.
        if (is_pre_release && identifier.size() > 1 && identifier.front() == '0' && is_numeric(identifier)) {
            return std::nullopt;
        }
        identifiers.emplace_back(identifier);
        if (dot == std::string_view::npos) return identifiers;
        text.remove_prefix(dot + 1);
    }
}

std::string_view without_leading_zeros(std::string_view digits) {
    const auto first = digits.find_first_not_of('0');
    // All zeros and the empty text both become empty, so "0" and "000" have the same value.
    return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// Numeric identifiers of any length compare by value: strip leading zeros, then the longer is larger.
std::strong_ordering compare_numeric(std::string_view a, std::string_view b) {
    const auto a_value = without_leading_zeros(a);
    const auto b_value = without_leading_zeros(b);
    // Example: "10" against "9" gives stripped lengths 2 and 1, so 10 is larger without any
    // conversion; this also works beyond 64 bits.
    if (auto order = a_value.size() <=> b_value.size(); order != 0) return order;
    if (auto order = a_value <=> b_value; order != 0) return order;
    return a <=> b;  // only build identifiers can differ here ("01" and "1")
}

std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
    const bool a_numeric = is_numeric(a);
    const bool b_numeric = is_numeric(b);
    if (a_numeric && b_numeric) return compare_numeric(a, b);
    // A numeric identifier ranks below any alphanumeric one.
    if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    // Alphanumeric identifiers compare byte by byte in ASCII order, so "Beta" ranks below "alpha".
    return a <=> b;
}

std::strong_ordering compare_identifier_lists(const std::vector<std::string>& a,
                                              const std::vector<std::string>& b) {
    const auto shared = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < shared; ++i) {
        if (auto order = compare_identifier(a[i], b[i]); order != 0) return order;
    }
    // When one list is a prefix of the other, the longer ranks higher: 1.0.0-alpha is below
    // 1.0.0-alpha.1.
    return a.size() <=> b.size();
}

std::string join(const std::vector<std::string>& identifiers) {
    std::string text;
    for (const auto& identifier : identifiers) {
        if (!text.empty()) text += '.';
        text += identifier;
    }
    return text;
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
    SemVer version;

    const auto plus = text.find('+');
    if (plus != std::string_view::npos) {
        auto build = parse_identifiers(text.substr(plus + 1), false);
        if (!build) return std::nullopt;
        version.build = std::move(*build);
        text = text.substr(0, plus);
    }
    // "-" is also an identifier character, so only the first one starts the pre-release part.
    const auto minus = text.find('-');
    if (minus != std::string_view::npos) {
        auto pre_release = parse_identifiers(text.substr(minus + 1), true);
        if (!pre_release) return std::nullopt;
        version.pre_release = std::move(*pre_release);
        text = text.substr(0, minus);
    }

    std::uint64_t* const fields[] = {&version.major, &version.minor, &version.patch};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto dot = text.find('.');
        if ((i < 2) == (dot == std::string_view::npos)) return std::nullopt;
        // With no dot, substr takes the rest, which is the last number.
        const auto number = parse_number(text.substr(0, dot));
        if (!number) return std::nullopt;
        *fields[i] = *number;
        if (dot != std::string_view::npos) text.remove_prefix(dot + 1);
    }
    return version;
}

std::optional<SemVer> parse_release_version(std::string_view text) {
    // Text of only 'v' characters, or empty text, becomes empty, and parse_semver then refuses it,
    // since its first field finds no dot. Only lower-case 'v' is removed.
    const auto first = text.find_first_not_of('v');
    return parse_semver(first == std::string_view::npos ? std::string_view{} : text.substr(first));
}

std::string to_string(const SemVer& version) {
    // Identifiers are written as stored, so a build identifier with leading zeros keeps them.
    std::string text = std::to_string(version.major) + '.' + std::to_string(version.minor) + '.' +
                       std::to_string(version.patch);
    if (!version.pre_release.empty()) text += '-' + join(version.pre_release);
    if (!version.build.empty()) text += '+' + join(version.build);
    return text;
}

std::strong_ordering compare_versions(const SemVer& a, const SemVer& b) {
    if (auto order = a.major <=> b.major; order != 0) return order;
    if (auto order = a.minor <=> b.minor; order != 0) return order;
    if (auto order = a.patch <=> b.patch; order != 0) return order;

    // A pre-release ranks below its release; no build part ranks below a build part.
    if (a.pre_release.empty() != b.pre_release.empty()) {
        return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    }
    // Reached only when both lists are empty or both are non-empty; two empty lists are equal, so
    // the build part decides.
    if (auto order = compare_identifier_lists(a.pre_release, b.pre_release); order != 0) return order;
    if (a.build.empty() != b.build.empty()) {
        return a.build.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // Build identifiers follow the same rules, so 1.0.0+01 ranks below 1.0.0+1 through the last
    // step of compare_numeric.
    return compare_identifier_lists(a.build, b.build);
}

bool is_newer_release(const SemVer& release, const SemVer& running) {
    // Example: with 1.2.3 running, 1.2.3+rebuild is newer, while 1.2.3-rc.1 and 1.2.3 are not.
    return compare_versions(release, running) > 0;
}

}  // namespace velka::update
