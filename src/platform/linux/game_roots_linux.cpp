/*
 * Builds the game-root candidates from the user's home folder: HOME, or else the user database,
 * checked to be absolute and freed of trailing slashes, with a fixed suffix appended per query.
 * Without a usable home every query answers nothing.
 */
#include "platform/linux/game_roots_linux.hpp"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace velka::platform {

namespace {

constexpr std::string_view kSteamRoots[] = {
    "/.steam/steam",
    "/.local/share/Steam",
    "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
};

constexpr std::string_view kMinecraft = "/.minecraft";

std::optional<std::string> home_from_user_database() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system sets no limit; a 16384-byte buffer is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A nonzero result is an error, and a null `found` means this user has no entry; either way
    // there is no home.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

}  // namespace

LinuxGameRoots::LinuxGameRoots(std::optional<std::string> home) {
    // A relative home would make every candidate relative to the working directory.
    if (!home || home->empty() || home->front() != '/') return;
    while (home->size() > 1 && home->back() == '/') home->pop_back();
    if (*home == "/") home->clear();  // the candidates bring their own leading '/'
    home_ = std::move(home);
}

LinuxGameRoots LinuxGameRoots::from_environment() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home != nullptr && *home != '\0') return LinuxGameRoots(std::string(home));
    return LinuxGameRoots(home_from_user_database());
}

std::vector<std::string> LinuxGameRoots::steam_root_candidates() {
    std::vector<std::string> candidates;
    if (!home_) return candidates;
    for (std::string_view root : kSteamRoots) candidates.push_back(*home_ + std::string(root));
    return candidates;
}

std::optional<std::string> LinuxGameRoots::minecraft_folder() {
    if (!home_) return std::nullopt;
    return *home_ + std::string(kMinecraft);
}

}  // namespace velka::platform
