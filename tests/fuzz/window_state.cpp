// The window-state file: an accepted file survives a write and a re-read.
#include "desktop/window_state_json.hpp"
#include "fuzz_check.hpp"

using velka::fuzz::require;
namespace desktop = velka::desktop;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto states = desktop::parse_window_states(velka::fuzz::as_text(data, size));
    if (!states) return 0;
    const std::string written = desktop::serialize_window_states(*states);
    const auto again = desktop::parse_window_states(written);
    require(again && *again == *states, "the written file re-reads to the same states");
    require(desktop::serialize_window_states(*again) == written, "writing is a fixed point");
    return 0;
}
