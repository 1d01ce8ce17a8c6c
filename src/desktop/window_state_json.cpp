#include "desktop/window_state_json.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <unordered_set>

namespace velka::desktop {

namespace {

using nlohmann::json;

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

std::string window_state_record_text(const std::string& label, const WindowState& state) {
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    // Labels are the program's own; replacing invalid UTF-8 only keeps the writer from ever throwing.
    std::string text = "  " + json(label).dump(-1, ' ', false, json::error_handler_t::replace) + ": {\n";
    text += "    \"width\": " + std::to_string(state.width) + ",\n";
    text += "    \"height\": " + std::to_string(state.height) + ",\n";
    text += "    \"x\": " + std::to_string(state.x) + ",\n";
    text += "    \"y\": " + std::to_string(state.y) + ",\n";
    text += "    \"prev_x\": " + std::to_string(state.prev_x) + ",\n";
    text += "    \"prev_y\": " + std::to_string(state.prev_y) + ",\n";
    text += std::string("    \"maximized\": ") + flag(state.maximized) + ",\n";
    text += std::string("    \"visible\": ") + flag(state.visible) + ",\n";
    text += std::string("    \"decorated\": ") + flag(state.decorated) + ",\n";
    text += std::string("    \"fullscreen\": ") + flag(state.fullscreen) + "\n";
    return text + "  }";
}

std::string serialize_window_states(const WindowStates& states) {
    if (states.empty()) return "{}";
    std::string text = "{\n";
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (i > 0) text += ",\n";
        text += window_state_record_text(states[i].first, states[i].second);
    }
    return text + "\n}";
}

std::optional<WindowStates> parse_window_states(std::string_view text) {
    // Read as json (sorted, keys found by a tree search) with the labels' order noted on the way:
    // ordered_json finds each key by searching all the others, so a large foreign file would cost n^2.
    std::vector<std::string> labels;
    const auto note_label = [&labels](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1) labels.push_back(parsed.get<std::string>());
        return true;
    };
    const json file = json::parse(text, note_label, /*allow_exceptions=*/false);
    if (!file.is_object()) return std::nullopt;
    WindowStates states;
    states.reserve(file.size());
    // A label given twice takes the place of its first record.
    std::unordered_set<std::string_view> placed;
    for (const auto& label : labels) {
        if (!placed.insert(label).second) continue;
        auto state = read_record(file.find(label).value());
        if (!state) return std::nullopt;
        states.emplace_back(label, *state);
    }
    return states;
}

}  // namespace velka::desktop
