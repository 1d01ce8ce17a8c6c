#pragma once
// Where a package is written as it downloads and its installer starts from: a new folder of its own in
// the user's temporary folder, so that nothing already there can stand in for the package. Blocking: run
// on the blocking pool.

#include "core/result.hpp"
#include "formats/bytes.hpp"

#include <filesystem>
#include <string>

namespace velka::update {

struct StagedPackage {
    std::filesystem::path folder;
    std::filesystem::path file;
};

// Creates a folder named "kelu-velka-update-" and six random characters under `temp_root` (a name that
// exists already is never reused), open to its owner alone. The text says what failed.
Result<std::filesystem::path, std::string> create_package_folder(const std::filesystem::path& temp_root);

// Removes the folder and what it holds; failures are ignored (there is nothing left to do about them).
void remove_staged_package(const StagedPackage& staged);

// The user's temporary folder; empty when the system names none.
std::filesystem::path user_temp_folder();

}  // namespace velka::update
