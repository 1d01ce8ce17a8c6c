#pragma once
// The platform's account of how to join one game server and how to measure its latency: the reply to
// GET /v1/servers/<id>/launch. launch_server and ping_server read it.

#include "core/result.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velka::games {

enum class PingProtocol {
    a2s,  // the Source engine's A2S_INFO query over UDP
    tcp,  // a TCP connect
};

struct PingTarget {
    PingProtocol protocol;
    std::uint16_t port;  // the port probed, not necessarily the game port; 0 is never probed
    friend bool operator==(const PingTarget&, const PingTarget&) = default;
};

struct LaunchDescriptor {
    std::string server_id;
    std::string game_id;
    std::string method;  // "steam_uri" or "manual_address" from the platform; any text is read
    std::optional<std::string> uri;
    std::string host;    // judged separately by is_valid_host
    std::uint16_t port;  // 0 is read; a launch refuses it
    std::string note;
    std::optional<PingTarget> ping;
    friend bool operator==(const LaunchDescriptor&, const LaunchDescriptor&) = default;
};

// What the reader objected to. Callers never show it: launch_server answers "bad_descriptor" and
// ping_server measures nothing.
using DescriptorError = std::string;

// An object by key (other keys ignored) or an array of the fields in declared order (7 or 8 elements,
// `uri` present even when null). Ports must be written as plain digits and be at most 65535.
Result<LaunchDescriptor, DescriptorError> parse_launch_descriptor(const nlohmann::json& value);

// The `ping` member: null gives none; an object by key, or an array of exactly [protocol, port].
Result<std::optional<PingTarget>, DescriptorError> parse_ping_target(const nlohmann::json& value);

}  // namespace velka::games
