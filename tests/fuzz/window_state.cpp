// The window-state file: an accepted file survives a write and a re-read, and each number of a record is
// the integer its text writes (a size never negative, a position in 32 bits), never a wrapped or rounded
// one, both in the input and in a good record with the input's first line as one of its numbers.
#include "desktop/window_state_json.hpp"
#include "duplicate_keys.hpp"
#include "fuzz_check.hpp"
#include "json_integer.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

using velka::fuzz::require;
namespace desktop = velka::desktop;

namespace {

// The member as the file writes it: nlohmann writes a number back as it read it ("-1", "1.0", "1e3").
void check_number(const nlohmann::json& record, const char* key, const std::string& read) {
    const auto member = record.find(key);
    require(member != record.end(), "a record read has every number");
    require(member->dump() == read, "a number read is the integer the file writes");
}

// The records read, against the file's members under the same labels. A file that names a key twice is
// left out: which of the two a record takes is the reader's choice.
void check_numbers_written(std::string_view text, const desktop::WindowStates& states) {
    if (velka::fuzz::has_duplicate_key(text)) return;
    const auto file = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    require(file.is_object(), "an accepted file is a JSON object");
    for (const auto& [label, state] : states) {
        const auto record = file.find(label);
        require(record != file.end() && record->is_object(), "a record read is one the file holds");
        check_number(*record, "width", std::to_string(state.width));
        check_number(*record, "height", std::to_string(state.height));
        check_number(*record, "x", std::to_string(state.x));
        check_number(*record, "y", std::to_string(state.y));
        check_number(*record, "prev_x", std::to_string(state.prev_x));
        check_number(*record, "prev_y", std::to_string(state.prev_y));
    }
}

struct NumberField {
    const char* key;
    bool is_size;  // unsigned 32-bit; a position is signed 32-bit
};

constexpr NumberField kNumberFields[] = {{"width", true}, {"height", true},  {"x", false},
                                         {"y", false},    {"prev_x", false}, {"prev_y", false}};

// The number of a record's field as read.
std::int64_t field_value(const desktop::WindowState& state, std::string_view key) {
    if (key == "width") return state.width;
    if (key == "height") return state.height;
    if (key == "x") return state.x;
    if (key == "y") return state.y;
    if (key == "prev_x") return state.prev_x;
    return state.prev_y;
}

// The input's first line as each number of an otherwise good record in turn: the file is read exactly
// when the line is an integer (no fraction or exponent) in the field's range, and the field holds it.
void check_number_rule(std::string_view number) {
    // One JSON value, so that it cannot add members of its own.
    if (number.size() > 64 || !nlohmann::json::accept(number)) return;
    const auto integer = velka::fuzz::json_integer_text(number);
    for (const auto& field : kNumberFields) {
        std::string text = "{\"main\":{";
        for (const auto& other : kNumberFields)
            text +=
                "\"" + std::string(other.key) + "\":" + (&other == &field ? std::string(number) : "0") + ",";
        text += R"("maximized":false,"visible":true,"decorated":true,"fullscreen":false}})";
        std::int64_t value = 0;
        bool in_range = false;
        if (integer) {
            const auto magnitude = static_cast<std::int64_t>(integer->magnitude);
            value = integer->negative ? -magnitude : magnitude;
            in_range = field.is_size ? value >= 0 && value <= 4294967295
                                     : value >= -2147483648LL && value <= 2147483647;
        }
        const auto states = desktop::parse_window_states(text);
        require(states.has_value() == in_range,
                "a number is read exactly when it is an integer in its range");
        if (states) {
            require(states->size() == 1 && field_value(states->front().second, field.key) == value,
                    "a number read is the integer the file writes");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    std::string_view rest = text;
    check_number_rule(velka::fuzz::take_line(rest));
    const auto states = desktop::parse_window_states(text);
    if (!states) return 0;
    check_numbers_written(text, *states);
    const std::string written = desktop::serialize_window_states(*states);
    const auto again = desktop::parse_window_states(written);
    require(again && *again == *states, "the written file re-reads to the same states");
    require(desktop::serialize_window_states(*again) == written, "writing is a fixed point");
    return 0;
}
