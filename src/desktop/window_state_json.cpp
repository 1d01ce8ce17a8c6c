#include "desktop/window_state_json.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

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

// The top-level object's keys in text order; everything below them is passed over. A parse callback
// could note them during the parse itself, but nlohmann's callback parser searches an object's members
// each time one of its child containers closes, n^2 in the records of a file.
class TopLevelKeys {
  public:
    std::vector<std::string> labels;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return enter(); }
    bool key(json::string_t& name) {
        if (depth_ == 1) labels.push_back(std::move(name));
        return true;
    }
    bool end_object() { return leave(); }
    bool start_array(std::size_t) { return enter(); }
    bool end_array() { return leave(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception&) {
        return false;
    }

  private:
    bool enter() {
        ++depth_;
        return true;
    }
    bool leave() {
        --depth_;
        return true;
    }

    std::size_t depth_ = 0;
};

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
    // Read as json (sorted, keys found by a tree search): ordered_json finds each key by searching all the
    // others, so a large foreign file would cost n^2.
    json file = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!file.is_object()) return std::nullopt;
    // The labels' order from a second pass of our own over the text, which has just parsed.
    TopLevelKeys keys;
    if (!json::sax_parse(text, &keys)) return std::nullopt;
    WindowStates states;
    states.reserve(file.size());
    // A label given twice takes the place of its first record: a placed record leaves the parsed object,
    // so the label's later uses find nothing. The object's tree is the only table of labels: a hash set
    // beside it would let a file of labels chosen to share one hash cost n^2.
    for (auto& label : keys.labels) {
        const auto record = file.find(label);
        if (record == file.end()) continue;
        auto state = read_record(*record);
        if (!state) return std::nullopt;
        file.erase(record);
        states.emplace_back(std::move(label), *state);
    }
    return states;
}

}  // namespace velka::desktop
