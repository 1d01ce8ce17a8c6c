// The platform's launch descriptor and its ping target, read from strict JSON, which refuses a reply that
// names a key twice in one object (which of the two would the descriptor take?); an accepted host is one
// the launcher may hand to Steam and to name resolution. The object and the array form are two writings
// of one record: the input's members laid out in the other form read the same, and an accepted
// descriptor written back in either form reads back unchanged. A port is read only from a number written
// with digits alone, and it is that number.
#include "formats/launch_descriptor.hpp"
#include "duplicate_keys.hpp"
#include "formats/host_rules.hpp"
#include "formats/strict_json.hpp"
#include "fuzz_check.hpp"
#include "json_integer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using velka::fuzz::require;
namespace games = velka::games;
using Json = nlohmann::json;

namespace {

constexpr std::array<std::string_view, 8> kKeys = {"serverId", "gameId", "method", "uri",
                                                   "host",     "port",   "note",   "ping"};

const char* protocol_name(games::PingProtocol protocol) {
    return protocol == games::PingProtocol::a2s ? "a2s" : "tcp";
}

Json ping_object(const games::PingTarget& ping) {
    return Json{{"protocol", protocol_name(ping.protocol)}, {"port", ping.port}};
}

Json ping_array(const games::PingTarget& ping) {
    return Json::array({protocol_name(ping.protocol), ping.port});
}

// The descriptor's fields in declared order, `uri` and `ping` as null when none.
std::array<Json, 8> fields_of(const games::LaunchDescriptor& descriptor, bool ping_as_array) {
    return {descriptor.server_id,
            descriptor.game_id,
            descriptor.method,
            descriptor.uri ? Json(*descriptor.uri) : Json(nullptr),
            descriptor.host,
            descriptor.port,
            descriptor.note,
            !descriptor.ping ? Json(nullptr)
            : ping_as_array  ? ping_array(*descriptor.ping)
                             : ping_object(*descriptor.ping)};
}

void require_same(const velka::Result<games::LaunchDescriptor, games::DescriptorError>& a,
                  const velka::Result<games::LaunchDescriptor, games::DescriptorError>& b,
                  const char* invariant) {
    require(a.ok() == b.ok() && (!a.ok() || *a == *b), invariant);
}

// The members of an object laid out as the array form: a missing member becomes null, which the array form
// reads as the object form reads a missing one (none for `uri` and `ping`, a failure otherwise).
Json as_array(const Json& object) {
    Json array = Json::array();
    for (const auto key : kKeys) {
        const auto member = object.find(std::string(key));
        array.push_back(member == object.end() ? Json(nullptr) : *member);
    }
    return array;
}

Json as_object(const Json& array) {
    Json object = Json::object();
    for (std::size_t i = 0; i < array.size() && i < kKeys.size(); ++i)
        object[std::string(kKeys[i])] = array[i];
    return object;
}

// `value` as the text has it (nlohmann writes a number back as it read it: "27015.5", "1e3", "-1") is
// digits only, and their number is `port`.
void check_port_text(const Json& value, std::uint16_t port) {
    const std::string text = value.dump();
    require(!text.empty() && text.size() <= 5 &&
                std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }),
            "a port is read only from digits");
    require(std::stoul(text) == port, "a port is the number its digits say");
}

// The port and the ping's port of an accepted descriptor, against the members they were read from.
void check_ports_written(const Json& value, const games::LaunchDescriptor& descriptor) {
    const bool object = value.is_object();
    check_port_text(object ? value.at("port") : value.at(5), descriptor.port);
    if (!descriptor.ping) return;
    const Json& ping = object ? value.at("ping") : value.at(7);
    check_port_text(ping.is_object() ? ping.at("port") : ping.at(1), descriptor.ping->port);
}

// The input's first line as the port, and as the ping's port, of otherwise good descriptors in both
// forms: read when it is digits alone (JSON white space around them aside) of a value up to 65535, as
// that value; refused otherwise.
void check_port_rule(std::string_view number) {
    // One JSON value, so that it cannot add members of its own.
    if (number.size() > 64 || !velka::net::parse_json_strict(number)) return;
    const auto integer = velka::fuzz::json_integer_text(number);
    const bool port = integer && !integer->negative && integer->magnitude <= 65535;
    const std::string n(number);
    const std::string fields = R"("serverId":"s","gameId":"g","method":"m","host":"h",)";
    const std::string elements = R"("s","g","m",null,"h",)";
    for (const bool in_ping : {false, true}) {
        const std::string texts[] = {
            in_ping ? "{" + fields + R"("port":1,"note":"n","ping":{"protocol":"tcp","port":)" + n + "}}"
                    : "{" + fields + R"("port":)" + n + R"(,"note":"n"})",
            in_ping ? "[" + elements + R"(1,"n",["a2s",)" + n + "]]" : "[" + elements + n + R"(,"n"])",
        };
        for (const auto& text : texts) {
            const auto value = velka::net::parse_json_strict(text);
            require(value.ok(), "a descriptor around one JSON value is JSON");
            const auto descriptor = games::parse_launch_descriptor(*value);
            require(descriptor.ok() == port,
                    "a port is read exactly when it is digits of a value up to 65535");
            if (!descriptor) continue;
            const std::uint16_t read = in_ping ? descriptor->ping->port : descriptor->port;
            require(read == integer->magnitude, "a port is the value of its digits");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    std::string_view rest = text;
    check_port_rule(velka::fuzz::take_line(rest));
    const auto value = velka::net::parse_json_strict(text);
    // The platform's replies reach the descriptor through the order-keeping reader (the API gateway's).
    if (velka::fuzz::has_duplicate_key(text)) {
        require(!value && !velka::net::parse_ordered_json_strict(text),
                "a reply with a duplicate key is refused");
    }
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
    const auto descriptor = games::parse_launch_descriptor(*value);
    if (descriptor) {
        check_ports_written(*value, *descriptor);
        // The launcher checks the host separately; a host it accepts is never empty.
        if (games::is_valid_host(descriptor->host))
            require(!descriptor->host.empty(), "a valid host is not empty");
        for (const bool ping_as_array : {false, true}) {
            const auto fields = fields_of(*descriptor, ping_as_array);
            Json object = Json::object();
            Json array = Json::array();
            for (std::size_t i = 0; i < kKeys.size(); ++i) {
                object[std::string(kKeys[i])] = fields[i];
                array.push_back(fields[i]);
            }
            require_same(games::parse_launch_descriptor(object), descriptor,
                         "a descriptor written as an object reads back the same");
            require_same(games::parse_launch_descriptor(array), descriptor,
                         "a descriptor written as an array reads back the same");
        }
    }
    if (value->is_object()) {
        require_same(games::parse_launch_descriptor(as_array(*value)), descriptor,
                     "an object reads as its members in declared order");
    } else if (value->is_array() && value->size() >= 7 && value->size() <= 8) {
        require_same(games::parse_launch_descriptor(as_object(*value)), descriptor,
                     "an array reads as the object of its fields");
    }

    const auto ping = games::parse_ping_target(*value);
    if (ping && *ping) {
        const Json& port = value->is_object() ? value->at("port") : value->at(1);
        check_port_text(port, (*ping)->port);
        require(
            (*ping)->protocol == games::PingProtocol::a2s || (*ping)->protocol == games::PingProtocol::tcp,
            "a ping target names a known protocol");
        for (const Json& written : {ping_object(**ping), ping_array(**ping)}) {
            const auto again = games::parse_ping_target(written);
            require(again && *again == *ping, "a ping target written back in either form reads the same");
        }
    }
    return 0;
}
