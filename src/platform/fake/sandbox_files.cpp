/*
 * Maps Windows path texts to host paths in three steps: it splits them on either slash, resolves
 * them against the working directory where Windows would, and joins the folded components below
 * the sandbox under a volume folder. The FileAccess queries record the raw text first, then answer
 * from the host file system through the error_code overloads, so no query throws. The set-up
 * helpers neither record nor check for the empty result.
 */
#include "platform/fake/sandbox_files.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace velka::platform {

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

// Empty components are dropped, so doubled, leading and trailing separators vanish: "\a\\b\" gives
// a and b.
std::vector<std::string> split_components(std::string_view text) {
    std::vector<std::string> components;
    std::string current;
    for (char c : text) {
        if (is_separator(c)) {
            if (!current.empty()) components.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) components.push_back(std::move(current));
    return components;
}

// Windows' own lexical resolution: "." is dropped, ".." climbs but never above the volume.
void resolve_into(std::vector<std::string>& resolved, const std::vector<std::string>& components) {
    for (const std::string& component : components) {
        if (component == ".") continue;
        if (component == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        // Folding here makes "Steam" and "STEAM" the same host folder, and both set-up and queries
        // pass through it.
        resolved.push_back(fold(component));
    }
}

}  // namespace

SandboxFiles::SandboxFiles(std::filesystem::path sandbox, std::string working_directory)
    : sandbox_(std::move(sandbox)), working_directory_(std::move(working_directory)) {}

std::filesystem::path SandboxFiles::host_path(std::string_view path) const {
    // An empty text, or one with an embedded NUL, names no file; the empty host path makes every
    // query answer false or nothing.
    if (path.empty() || path.find('\0') != std::string_view::npos) return {};
    const std::string_view cwd = working_directory_;  // always "X:\..."
    const char cwd_drive = cwd[0];

    std::string volume;  // "c" or "unc"
    std::vector<std::string> resolved;
    std::string_view rest;
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        volume = "unc";
        rest = path.substr(2);
    } else if (path.size() >= 2 && is_letter(path[0]) && path[1] == ':') {
        volume = fold(path.substr(0, 1));
        rest = path.substr(2);
        // Drive-relative forms: with working directory C:\work, "C:foo" resolves to c/work/foo,
        // while "D:foo" starts from the root of d and gives d/foo.
        const bool drive_relative = rest.empty() || !is_separator(rest.front());
        if (drive_relative && fold(path.substr(0, 1)) == fold(cwd.substr(0, 1))) {
            resolve_into(resolved, split_components(cwd.substr(2)));
        }
    } else {
        volume = fold(std::string_view(&cwd_drive, 1));
        rest = path;
        // A rooted text such as "\x" keeps the working drive but starts at its root (c/x); a
        // relative one such as "foo\..\..\bar" climbs past work and gives c/bar.
        if (!is_separator(path.front())) resolve_into(resolved, split_components(cwd.substr(2)));
    }
    resolve_into(resolved, split_components(rest));

    std::filesystem::path host = sandbox_ / volume;
    for (const std::string& component : resolved) host /= component;
    return host;
}

void SandboxFiles::create_directory(std::string_view windows_path) const {
    std::filesystem::create_directories(host_path(windows_path));
}

void SandboxFiles::write_file(std::string_view windows_path, std::string_view content) const {
    const std::filesystem::path host = host_path(windows_path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

bool SandboxFiles::is_directory(const std::string& path) {
    record(path);
    const std::filesystem::path host = host_path(path);
    std::error_code error;
    return !host.empty() && std::filesystem::is_directory(host, error);
}

bool SandboxFiles::is_file(const std::string& path) {
    record(path);
    const std::filesystem::path host = host_path(path);
    std::error_code error;
    return !host.empty() && std::filesystem::is_regular_file(host, error);
}

std::optional<std::string> SandboxFiles::read_file(const std::string& path, std::size_t max_bytes) {
    record(path);
    const std::filesystem::path host = host_path(path);
    std::error_code error;
    if (host.empty() || !std::filesystem::is_regular_file(host, error)) return std::nullopt;
    // Checking the size before opening keeps an oversized file from being read at all; a failed
    // size query also answers nothing.
    const auto size = std::filesystem::file_size(host, error);
    if (error || size > max_bytes) return std::nullopt;
    std::ifstream in(host, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SandboxFiles::asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
}

void SandboxFiles::record(const std::string& path) {
    std::lock_guard lock(mutex_);
    asked_.push_back(path);
}

}  // namespace velka::platform
