/*
 * Handles path texts in Windows or POSIX style by string work alone. normalize_path trims and
 * unifies separators, and path_compare_key builds on it, lower-casing on Windows. join_path and
 * is_absolute_path inspect separators and drive prefixes directly.
 */
#include "formats/path_text.hpp"

#include "core/unicode_lower.hpp"

#include <algorithm>

namespace velka::games {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_bare_drive(std::string_view path) {
    return path.size() == 2 && is_ascii_letter(path[0]) && path[1] == ':';
}

std::string normalize_windows(std::string_view path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '/', '\\');
    while (!text.empty() && text.back() == '\\') text.pop_back();
    // Trimming removed the separator of a root such as "C:\"; putting one back keeps it the
    // drive's root rather than the drive-relative "C:".
    if (!text.empty() && text.back() == ':') text.push_back('\\');
    return text;
}

std::string normalize_posix(std::string_view path) {
    std::string text(path);
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

std::string normalize_path(std::string_view path, PathStyle style) {
    return style == PathStyle::windows ? normalize_windows(path) : normalize_posix(path);
}

std::string join_path(std::string_view base, std::string_view component, PathStyle style) {
    std::string joined(base);
    bool separator_needed = !base.empty();
    if (style == PathStyle::windows) {
        if (!base.empty() && (base.back() == '\\' || base.back() == '/')) separator_needed = false;
        if (is_bare_drive(base)) separator_needed = false;
        if (separator_needed) joined.push_back('\\');
    } else {
        if (!base.empty() && base.back() == '/') separator_needed = false;
        if (separator_needed) joined.push_back('/');
    }
    joined.append(component);
    return joined;
}

bool is_absolute_path(std::string_view path, PathStyle style) {
    if (style == PathStyle::posix) return !path.empty() && path.front() == '/';
    const auto is_separator = [](char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 3 && is_ascii_letter(path[0]) && path[1] == ':' && is_separator(path[2])) return true;
    // A UNC prefix is exactly two separators followed by something else: "\\server" qualifies, but
    // "\\\" and a lone "\" do not.
    return path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) && !is_separator(path[2]);
}

std::string path_compare_key(std::string_view path, PathStyle style) {
    std::string normalized = normalize_path(path, style);
    return style == PathStyle::windows ? to_lower_unicode(normalized) : normalized;
}

}  // namespace velka::games
