/*
 * Checks a call's JSON arguments against the command's ArgSpec list and yields either a
 * CommandArgs holding only checked values or the first refusal text. read_arguments walks the
 * specs in order and skips State entries, which come from AppState. Required kinds fail when
 * absent, while optional kinds skip an absent or null value. Base64Bytes values are decoded and
 * stored as JSON binary; every other kind is type-checked by type_mismatch and stored unchanged.
 */
#include "shell/argument_reader.hpp"

#include "formats/base64.hpp"
#include "shell/json_type_mismatch.hpp"

#include <optional>
#include <string>
#include <vector>

namespace velka::shell {

namespace {

// Example: command "ping_server", key "serverId", reason R gives "invalid args `serverId` for
// command `ping_server`: R".
ArgumentRefusal invalid_args(std::string_view command, std::string_view key, std::string_view reason) {
    std::string text = "invalid args `";
    text += key;
    text += "` for command `";
    text += command;
    text += "`: ";
    text += reason;
    return text;
}

// The key appears twice: once in the invalid_args prefix and once in the reason.
ArgumentRefusal missing_key(std::string_view command, std::string_view key) {
    std::string reason = "command ";
    reason += command;
    reason += " missing required key ";
    reason += key;
    return invalid_args(command, key, reason);
}

ArgumentRefusal bytes_payload_refusal(std::string_view command, std::string_view key) {
    std::string text = "command ";
    text += command;
    text += " expected a value for key ";
    text += key;
    text += " but the IPC call used a bytes payload";
    return text;
}

// The reason a value does not have the declared type, or nothing when it does.
std::optional<std::string> type_mismatch(ArgKind kind, const nlohmann::json& value) {
    // Text and OptionalText share one check. A null reaches this point only for Text, since
    // read_arguments skips a null optional, and it is refused as not a string.
    switch (kind) {
        case ArgKind::Text:
        case ArgKind::OptionalText:
            if (!value.is_string()) return describe_type_mismatch(value, "a string");
            return std::nullopt;
        case ArgKind::OptionalTextMap:
            if (!value.is_object()) return describe_type_mismatch(value, "a map");
            // Every value of the map must be a string; an empty object passes.
            for (const auto& entry : value) {
                if (!entry.is_string()) return describe_type_mismatch(entry, "a string");
            }
            return std::nullopt;
        // OptionalJson accepts any value, and State never arrives here because read_arguments
        // skips it.
        case ArgKind::OptionalJson:
        case ArgKind::State:
        case ArgKind::Base64Bytes:  // read_base64_bytes checks it
            return std::nullopt;
    }
    return std::nullopt;
}

// The reasons follow the JSON reader's wording ("invalid type", "invalid value", "invalid length"). The
// text itself is never echoed: it is a few hundred kilobytes.
Result<std::vector<std::uint8_t>, std::string> read_base64_bytes(const ArgSpec& spec,
                                                                 const nlohmann::json& value) {
    // Example: spec.bytes 4 gives "standard base64 of 4 bytes".
    const std::string expected = "standard base64 of " + std::to_string(spec.bytes) + " bytes";
    if (!value.is_string()) return fail(describe_type_mismatch(value, expected));
    auto decoded = net::decode_base64(value.get_ref<const std::string&>());
    if (!decoded) return fail("invalid value: a string that is not standard base64, expected " + expected);
    // The size must match exactly. Example: 3 decoded bytes against 4 expected gives "invalid
    // length 3, expected standard base64 of 4 bytes".
    if (decoded->size() != spec.bytes)
        return fail("invalid length " + std::to_string(decoded->size()) + ", expected " + expected);
    return std::move(*decoded);
}

}  // namespace

Result<CommandArgs, ArgumentRefusal> read_arguments(std::string_view command, std::span<const ArgSpec> specs,
                                                    const nlohmann::json& args, bool bytes_payload) {
    CommandArgs read;
    for (const ArgSpec& spec : specs) {
        if (spec.kind == ArgKind::State) continue;
        // A bytes payload has no keyed values, so the refusal comes at the first non-State
        // argument. A command with only State arguments, or none, still passes.
        if (bytes_payload) return fail(bytes_payload_refusal(command, spec.key));

        const auto found = args.find(spec.key);  // end() as well when the arguments are not an object
        const bool absent = found == args.end();
        if (spec.kind == ArgKind::Text || spec.kind == ArgKind::Base64Bytes) {
            // A present null counts as present here and is refused later by the type check or by
            // read_base64_bytes.
            if (absent) return fail(missing_key(command, spec.key));
        } else if (absent || found->is_null()) {
            continue;  // an optional argument: absent and null both mean none
        }

        if (spec.kind == ArgKind::Base64Bytes) {
            auto bytes = read_base64_bytes(spec, *found);
            if (!bytes) return fail(invalid_args(command, spec.key, bytes.error()));
            // Stored as JSON binary so that CommandArgs::bytes can hand it back through
            // get_binary.
            read.put(spec.key, nlohmann::json::binary(std::move(bytes).value()));
            continue;
        }

        if (auto reason = type_mismatch(spec.kind, *found))
            return fail(invalid_args(command, spec.key, *reason));
        read.put(spec.key, *found);
    }
    return read;
}

}  // namespace velka::shell
