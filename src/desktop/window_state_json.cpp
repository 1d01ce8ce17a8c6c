#include "desktop/window_state_json.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace velka::desktop {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

template <class Int>
bool read_integer(const json& record, const char* key, Int& out) {
    const auto it = record.find(key);
    // Floats are refused even when their value is whole: the file holds integers only.
    if (it == record.end() || !it->is_number_integer()) return false;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(value);
        return true;
    }
    const auto value = it->get<std::int64_t>();
    if (value < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        value > static_cast<std::int64_t>(std::numeric_limits<Int>::max())) {
        return false;
    }
    out = static_cast<Int>(value);
    return true;
}

bool read_bool(const json& record, const char* key, bool& out) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

std::optional<WindowState> read_record(const json& record) {
    if (!record.is_object()) return std::nullopt;
    WindowState state;
    const bool complete =
        read_integer(record, "width", state.width) && read_integer(record, "height", state.height) &&
        read_integer(record, "x", state.x) && read_integer(record, "y", state.y) &&
        read_integer(record, "prev_x", state.prev_x) && read_integer(record, "prev_y", state.prev_y) &&
        read_bool(record, "maximized", state.maximized) && read_bool(record, "visible", state.visible) &&
        read_bool(record, "decorated", state.decorated) && read_bool(record, "fullscreen", state.fullscreen);
    if (!complete) return std::nullopt;
    return state;
}

}  // namespace

std::string serialize_window_states(const WindowStates& states) {
    ordered_json file = ordered_json::object();
    for (const auto& [label, state] : states) {
        file[label] = ordered_json{
            {"width", state.width},
            {"height", state.height},
            {"x", state.x},
            {"y", state.y},
            {"prev_x", state.prev_x},
            {"prev_y", state.prev_y},
            {"maximized", state.maximized},
            {"visible", state.visible},
            {"decorated", state.decorated},
            {"fullscreen", state.fullscreen},
        };
    }
    // Labels are the program's own; replacing invalid UTF-8 only keeps the writer from ever throwing.
    return file.dump(2, ' ', false, json::error_handler_t::replace);
}

std::optional<WindowStates> parse_window_states(std::string_view text) {
    const json file = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!file.is_object()) return std::nullopt;
    WindowStates states;
    for (const auto& [label, record] : file.items()) {
        auto state = read_record(record);
        if (!state) return std::nullopt;
        states.emplace(label, *state);
    }
    return states;
}

}  // namespace velka::desktop
