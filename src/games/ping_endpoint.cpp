/*
 * Narrows a fetched launch descriptor to one for the requested server with a valid host, then
 * extracts what a probe needs.
 */
#include "games/ping_endpoint.hpp"

#include "formats/host_rules.hpp"

namespace velka::games {

std::optional<LaunchDescriptor> usable_descriptor(std::optional<LaunchDescriptor> descriptor,
                                                  const std::string& server_id) {
    // A descriptor naming another server is dropped just like one with a bad host.
    if (!descriptor || descriptor->server_id != server_id || !is_valid_host(descriptor->host)) {
        return std::nullopt;
    }
    return descriptor;
}

std::optional<PingEndpoint> ping_endpoint_of(const std::optional<LaunchDescriptor>& descriptor) {
    if (!descriptor || !descriptor->ping) return std::nullopt;
    // A ping port of 0 passes through unchanged; ping_server turns it into a null latency.
    return PingEndpoint{descriptor->host, descriptor->ping->port, descriptor->ping->protocol};
}

}  // namespace velka::games
