/*
 * Reads a launch descriptor from JSON, either an object keyed by field name or an array in field
 * order. Both forms first become one pointer per `Field`, null where absent. `read_fields` then
 * checks the required fields and converts each with a typed reader. The first failure becomes a
 * "field: problem" message. The ping target is read by `parse_ping_target`, which also accepts
 * null, an object or a two-element array on its own.
 */
#include "formats/launch_descriptor.hpp"

#include <array>
#include <string_view>

namespace velka::games {

namespace {

using Json = nlohmann::json;

template <class T>
using Read = Result<T, DescriptorError>;

// E.g. wrong("port", "out of range") gives "port: out of range".
DescriptorError wrong(std::string_view field, std::string_view problem) {
    return std::string(field) + ": " + std::string(problem);
}

Read<std::string> read_text(const Json& value, std::string_view field) {
    if (!value.is_string()) return fail(wrong(field, "expected a string"));
    return value.get<std::string>();
}

Read<std::optional<std::string>> read_optional_text(const Json& value, std::string_view field) {
    // JSON null gives an empty optional rather than a failure.
    if (value.is_null()) return std::optional<std::string>();
    if (!value.is_string()) return fail(wrong(field, "expected a string or null"));
    return std::optional<std::string>(value.get<std::string>());
}

// A port as the platform writes it: plain digits. A JSON reader keeps "-1", "1.0" and "1e3" apart
// from "1" by type, so anything but an unsigned integer was written some other way.
Read<std::uint16_t> read_port(const Json& value, std::string_view field) {
    if (!value.is_number_unsigned()) return fail(wrong(field, "expected an unsigned integer"));
    const auto number = value.get<std::uint64_t>();
    // Unsigned values above 65535, such as 65536, fail here instead of wrapping in the cast.
    if (number > 65535) return fail(wrong(field, "out of range"));
    return static_cast<std::uint16_t>(number);
}

std::optional<PingProtocol> protocol_named(std::string_view name) {
    if (name == "a2s") return PingProtocol::a2s;
    if (name == "tcp") return PingProtocol::tcp;
    return std::nullopt;
}

// "a2s" or "tcp"; also an object with that single key and a null value (an enum written as a map).
Read<PingProtocol> read_protocol(const Json& value) {
    if (value.is_string()) {
        if (auto protocol = protocol_named(value.get_ref<const std::string&>())) return *protocol;
        return fail(wrong("protocol", "unknown value"));
    }
    // The map form of an enum, e.g. {"tcp": null}; any other object is refused below.
    if (value.is_object() && value.size() == 1 && value.begin().value().is_null()) {
        if (auto protocol = protocol_named(value.begin().key())) return *protocol;
        return fail(wrong("protocol", "unknown value"));
    }
    return fail(wrong("protocol", "expected a string"));
}

Read<PingTarget> read_ping_fields(const Json& protocol, const Json& port) {
    // The protocol is read first, so when both are wrong the protocol's error is reported.
    auto read_protocol_result = read_protocol(protocol);
    if (!read_protocol_result) return fail(std::move(read_protocol_result).error());
    auto read_port_result = read_port(port, "ping.port");
    if (!read_port_result) return fail(std::move(read_port_result).error());
    return PingTarget{*read_protocol_result, *read_port_result};
}

// The fields in declared order, by position in the array form and by key in the object form.
enum Field { kServerId, kGameId, kMethod, kUri, kHost, kPort, kNote, kPing, kFieldCount };
// The order matches `Field`, so `kKeys[field]` is both the object key and the message name of the
// value at that array position.
constexpr std::array<std::string_view, kFieldCount> kKeys = {"serverId", "gameId", "method", "uri",
                                                             "host",     "port",   "note",   "ping"};

Read<LaunchDescriptor> read_fields(const std::array<const Json*, kFieldCount>& fields) {
    // Only uri and ping may be absent; every other field missing fails before any value is read.
    for (Field field : {kServerId, kGameId, kMethod, kHost, kPort, kNote}) {
        if (fields[field] == nullptr) return fail(wrong(kKeys[field], "missing"));
    }
    // Each reader below stops at the first failure; later ones then do nothing.
    std::optional<DescriptorError> error;
    // Generic so one helper serves every reader's result type; `into` is left unchanged when
    // reading fails.
    const auto take = [&error](auto result, auto& into) {
        if (error) return;
        if (result) {
            into = std::move(result).value();
        } else {
            error = std::move(result).error();
        }
    };
    LaunchDescriptor descriptor{};
    take(read_text(*fields[kServerId], kKeys[kServerId]), descriptor.server_id);
    take(read_text(*fields[kGameId], kKeys[kGameId]), descriptor.game_id);
    take(read_text(*fields[kMethod], kKeys[kMethod]), descriptor.method);
    // An absent uri leaves `descriptor.uri` as value-initialised.
    if (fields[kUri] != nullptr) take(read_optional_text(*fields[kUri], kKeys[kUri]), descriptor.uri);
    take(read_text(*fields[kHost], kKeys[kHost]), descriptor.host);
    take(read_port(*fields[kPort], kKeys[kPort]), descriptor.port);
    take(read_text(*fields[kNote], kKeys[kNote]), descriptor.note);
    if (fields[kPing] != nullptr) take(parse_ping_target(*fields[kPing]), descriptor.ping);
    if (error) return fail(std::move(*error));
    return descriptor;
}

}  // namespace

Result<std::optional<PingTarget>, DescriptorError> parse_ping_target(const nlohmann::json& value) {
    if (value.is_null()) return std::optional<PingTarget>();
    const Json* protocol = nullptr;
    const Json* port = nullptr;
    if (value.is_object()) {
        // Members other than protocol and port are ignored.
        for (auto member = value.begin(); member != value.end(); ++member) {
            if (member.key() == "protocol") protocol = &*member;
            if (member.key() == "port") port = &*member;
        }
        if (protocol == nullptr) return fail(wrong("ping.protocol", "missing"));
        if (port == nullptr) return fail(wrong("ping.port", "missing"));
    } else if (value.is_array()) {
        // The array form is [protocol, port], e.g. ["a2s", 27015].
        if (value.size() != 2) return fail(wrong("ping", "expected two elements"));
        protocol = &value[0];
        port = &value[1];
    } else {
        return fail(wrong("ping", "expected an object, an array or null"));
    }
    auto target = read_ping_fields(*protocol, *port);
    if (!target) return fail(std::move(target).error());
    return std::optional<PingTarget>(*target);
}

Result<LaunchDescriptor, DescriptorError> parse_launch_descriptor(const nlohmann::json& value) {
    std::array<const Json*, kFieldCount> fields{};
    if (value.is_object()) {
        // Keys are matched exactly, and unknown keys are ignored.
        for (auto member = value.begin(); member != value.end(); ++member) {
            for (std::size_t i = 0; i < kKeys.size(); ++i) {
                if (member.key() == kKeys[i]) fields[i] = &*member;
            }
        }
    } else if (value.is_array()) {
        // Seven elements leave the ping pointer null, which counts as absent; an eighth supplies
        // it.
        if (value.size() < 7 || value.size() > 8)
            return fail(wrong("descriptor", "expected 7 or 8 elements"));
        // Position i fills `fields[i]`, following the `Field` order.
        for (std::size_t i = 0; i < value.size(); ++i) fields[i] = &value[i];
    } else {
        return fail(wrong("descriptor", "expected an object or an array"));
    }
    return read_fields(fields);
}

}  // namespace velka::games
