/*
 * Creates a private staging folder for a package under a given temporary root, retrying with fresh
 * random names, and removes it again afterwards. A folder is returned only when this call created
 * it, and its permissions are then narrowed to the owner.
 */
#include "update/installer_folder.hpp"

#include <random>
#include <system_error>

namespace velka::update {

namespace {

constexpr std::string_view kFolderPrefix = "kelu-velka-update-";
constexpr std::size_t kRandomCharacters = 6;
// Collisions of six random characters are rare; a few retries only guard against a crowded folder.
constexpr int kAttempts = 16;

std::string random_suffix() {
    // Six characters drawn from 36 give 36^6 = 2,176,782,336 possible names.
    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Each character is drawn straight from random_device, with no seeded engine in between.
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string suffix;
    for (std::size_t i = 0; i < kRandomCharacters; ++i) suffix += kAlphabet[pick(device)];
    return suffix;
}

}  // namespace

Result<std::filesystem::path, std::string> create_package_folder(const std::filesystem::path& temp_root) {
    // An empty root would make the folder a relative path, so it is refused.
    if (temp_root.empty()) return fail(std::string("no temporary folder"));
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        auto folder = temp_root / (std::string(kFolderPrefix) + random_suffix());
        std::error_code error;
        // False without an error: the name exists already, and whoever made it is not us.
        if (std::filesystem::create_directory(folder, error)) {
            // owner_all with replace clears every group and other permission bit.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
            return folder;
        }
        // A real error, as opposed to a name that already exists, ends the attempts at once.
        if (error) return fail("cannot create the folder: " + error.message());
    }
    return fail(std::string("no free folder name"));
}

void remove_staged_package(const StagedPackage& staged) {
    std::error_code ignored;
    std::filesystem::remove_all(staged.folder, ignored);
}

std::filesystem::path user_temp_folder() {
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    // Failure gives an empty path, which create_package_folder then refuses.
    if (error) return {};
    return folder;
}

}  // namespace velka::update
