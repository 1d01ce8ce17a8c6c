#pragma once
// The launcher's own command-line arguments, as the process got them: everything after the program path.
// An update's installer starts the launcher again with exactly these.

#include <string>
#include <vector>

namespace velka::app {

// argv[1] .. argv[argc - 1], byte for byte (empty ones included); nothing when argc is below 2.
std::vector<std::string> process_arguments(int argc, const char* const* argv);

}  // namespace velka::app
