/*
 * Lower-cases UTF-8 in two passes. The text is first decoded into units, so a capital sigma can
 * look at its neighbours on both sides. Each unit is then written out: an ill-formed byte as it
 * was, a capital sigma as final or ordinary small sigma, and any other character through the
 * sorted lower-mapping table, unchanged when the table has no entry for it.
 */
#include "core/unicode_lower.hpp"

#include "core/unicode_lower_table.hpp"
#include "core/utf8.hpp"

#include <algorithm>
#include <vector>

namespace velka {

namespace {

using unicode_tables::CodePointRange;
using unicode_tables::LowerMapping;

constexpr char32_t kCapitalSigma = 0x3A3;
constexpr char32_t kSmallSigma = 0x3C3;
constexpr char32_t kFinalSigma = 0x3C2;

bool in_ranges(std::span<const CodePointRange> ranges, char32_t code_point) {
    const auto it =
        std::upper_bound(ranges.begin(), ranges.end(), code_point,
                         [](char32_t value, const CodePointRange& range) { return value < range.first; });
    return it != ranges.begin() && code_point <= std::prev(it)->last;
}

bool is_case_ignorable(char32_t code_point) {
    return in_ranges(unicode_tables::case_ignorable(), code_point);
}

bool is_cased(char32_t code_point) {
    return in_ranges(unicode_tables::cased_not_ignorable(), code_point);
}

// One decoded unit of the input: a character, or an ill-formed byte kept as it is.
struct Unit {
    char32_t value;
    bool valid;
};

// Final_Sigma: a capital sigma at `at` ends a word when a cased letter precedes it and none follows
// it, case-ignorable characters in between not counting.
bool ends_word(const std::vector<Unit>& units, std::size_t at) {
    std::size_t before = at;
    while (before > 0 && units[before - 1].valid && is_case_ignorable(units[before - 1].value)) --before;
    if (before == 0 || !units[before - 1].valid || !is_cased(units[before - 1].value)) return false;
    std::size_t after = at + 1;
    while (after < units.size() && units[after].valid && is_case_ignorable(units[after].value)) ++after;
    return after == units.size() || !units[after].valid || !is_cased(units[after].value);
}

// One character may map to several. The to list ends at the first 0, so a one-character mapping
// fills a single slot.
void append_lower(std::string& out, char32_t code_point) {
    const auto table = unicode_tables::lower_mappings();
    const auto it =
        std::lower_bound(table.begin(), table.end(), code_point,
                         [](const LowerMapping& mapping, char32_t value) { return mapping.from < value; });
    if (it == table.end() || it->from != code_point) {
        utf8::append(out, code_point);
        return;
    }
    for (char32_t target : it->to) {
        if (target == 0) break;
        utf8::append(out, target);
    }
}

}  // namespace

std::string to_lower_unicode(std::string_view text) {
    std::vector<Unit> units;
    units.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const utf8::Decoded decoded = utf8::decode_at(text, at);
        units.push_back({decoded.code_point, decoded.valid});
        at += decoded.length;
    }

    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit unit = units[i];
        if (!unit.valid) {
            // For an ill-formed unit, value holds the original byte, so this puts the input byte
            // back unchanged.
            out.push_back(static_cast<char>(unit.value));
        } else if (unit.value == kCapitalSigma) {
            utf8::append(out, ends_word(units, i) ? kFinalSigma : kSmallSigma);
        } else {
            append_lower(out, unit.value);
        }
    }
    return out;
}

}  // namespace velka
