#pragma once
// Update endpoints may name the running build in their address; the updater fills the placeholders in
// before each request.

#include <string>
#include <string_view>

namespace velka::update {

struct EndpointValues {
    std::string_view current_version;
    std::string_view target;       // the operating system name
    std::string_view arch;         // the processor name
    std::string_view bundle_type;  // the installer kind the build records ("unknown" when none)
};

// The values of this build.
EndpointValues build_endpoint_values();

// Replaces "{{current_version}}", "{{target}}", "{{arch}}" and "{{bundle_type}}", and their
// percent-encoded forms ("%7B%7Btarget%7D%7D"), everywhere in `endpoint`. The values are inserted as
// they are.
std::string fill_endpoint_template(std::string_view endpoint, const EndpointValues& values);

}  // namespace velka::update
