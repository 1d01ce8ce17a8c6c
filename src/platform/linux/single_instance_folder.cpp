/*
 * Picks the folder for the single-instance lock and socket. The session runtime directory is used
 * when it passes the private-directory check. Otherwise a per-user folder under the fallback root
 * is created if missing, then checked with lstat. Each failure is returned as text naming the path
 * and the system's reason.
 */
#include "platform/linux/single_instance_folder.hpp"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

namespace velka::platform {

namespace {

// True only for a directory owned by `uid` with every group and other permission bit clear: mode
// 0700 or 0500 passes, 0750 or 0701 fails.
bool private_directory(const struct stat& info, uid_t uid) {
    return S_ISDIR(info.st_mode) && info.st_uid == uid && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

Result<std::string, std::string> single_instance_folder(std::string_view identifier,
                                                        const EnvironmentLookup& environment, uid_t uid,
                                                        const std::string& fallback_root) {
    if (auto runtime = environment("XDG_RUNTIME_DIR");
        runtime && !runtime->empty() && runtime->front() == '/') {
        struct stat info {};
        if (::stat(runtime->c_str(), &info) == 0 && private_directory(info, uid)) return *runtime;
    }

    const std::string folder = fallback_root + "/" + std::string(identifier) + "-" + std::to_string(uid);
    // An existing entry (EEXIST) is not an error here; the check that follows decides whether it
    // is acceptable.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return fail("cannot create " + folder + ": " + std::strerror(errno));
    }
    // lstat: a link planted under that name must not lead somewhere else.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return fail("cannot examine " + folder + ": " + std::strerror(errno));
    if (!private_directory(info, uid)) return fail(folder + " is not a private folder of this user");
    return folder;
}

}  // namespace velka::platform
