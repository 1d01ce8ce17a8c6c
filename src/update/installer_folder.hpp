#pragma once
// Where a verified package is written before its installer starts: a new folder of its own in the
// user's temporary folder, so that nothing already there can stand in for the package. Blocking: run on
// the blocking pool.

#include "core/result.hpp"
#include "formats/bytes.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace velka::update {

struct StagedPackage {
    std::filesystem::path folder;
    std::filesystem::path file;
};

// Creates a folder named "kelu-velka-update-" and six random characters under `temp_root` (a name that
// exists already is never reused) and writes `package` into it as `file_name`. On failure nothing is
// left behind; the text says what failed.
Result<StagedPackage, std::string> stage_package(const std::filesystem::path& temp_root,
                                                 std::string_view file_name, ByteView package);

// Removes the folder and what it holds; failures are ignored (there is nothing left to do about them).
void remove_staged_package(const StagedPackage& staged);

// The user's temporary folder; empty when the system names none.
std::filesystem::path user_temp_folder();

}  // namespace velka::update
