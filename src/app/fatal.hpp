#pragma once
// A fatal start-up error: the message goes to standard error and the process aborts at once. No
// clean-up runs and nothing is saved or retried.

#include <string_view>

namespace velka::app {

[[noreturn]] void fatal(std::string_view message);

}  // namespace velka::app
