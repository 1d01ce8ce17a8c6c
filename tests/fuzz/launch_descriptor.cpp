// The platform's launch descriptor and its ping target, read from strict JSON; an accepted host is one
// the launcher may hand to Steam and to name resolution.
#include "formats/launch_descriptor.hpp"
#include "formats/host_rules.hpp"
#include "formats/strict_json.hpp"
#include "fuzz_check.hpp"

#include <algorithm>

using velka::fuzz::require;
namespace games = velka::games;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    const auto value = velka::net::parse_json_strict(text);
    if (!value) {
        // Host texts straight from the input.
        if (games::is_valid_host(text)) {
            require(!text.empty() && text.size() <= 253, "a valid host is 1 to 253 bytes");
            require(std::none_of(text.begin(), text.end(),
                                 [](char c) { return c == '/' || c == '@' || c == ' ' || c == '\0'; }),
                    "a valid host cannot break out of a Steam URI");
        }
        return 0;
    }
    if (const auto descriptor = games::parse_launch_descriptor(*value)) {
        // The launcher checks the host separately; a host it accepts is never empty.
        if (games::is_valid_host(descriptor->host))
            require(!descriptor->host.empty(), "a valid host is not empty");
    }
    if (const auto ping = games::parse_ping_target(*value); ping && *ping) {
        require(
            (*ping)->protocol == games::PingProtocol::a2s || (*ping)->protocol == games::PingProtocol::tcp,
            "a ping target names a known protocol");
    }
    return 0;
}
