/*
 * Copies the arguments after the program path into strings. A null argv gives an empty list, and a
 * null element becomes an empty string.
 */
#include "app/process_arguments.hpp"

namespace velka::app {

std::vector<std::string> process_arguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    if (argv == nullptr) return arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] == nullptr ? "" : argv[i]);
    return arguments;
}

}  // namespace velka::app
