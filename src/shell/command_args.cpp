/*
 * Holds a call's checked arguments in a JSON object keyed by argument name and hands them out
 * typed. The required accessors throw logic_error for a key that was never stored, while the
 * optional ones return nullopt.
 */
#include "shell/command_args.hpp"

#include <stdexcept>

namespace velka::shell {

const nlohmann::json* CommandArgs::find(std::string_view key) const {
    const auto it = values_.find(key);
    // Returns a pointer into values_; it stays valid only until the next put.
    return it == values_.end() ? nullptr : &*it;
}

void CommandArgs::put(std::string_view key, nlohmann::json value) {
    // A repeated key overwrites the earlier value.
    values_[std::string(key)] = std::move(value);
}

namespace {

const nlohmann::json& required(const nlohmann::json* value, std::string_view key) {
    if (value == nullptr) throw std::logic_error("required argument was not read: " + std::string(key));
    return *value;
}

}  // namespace

const std::string& CommandArgs::text(std::string_view key) const {
    // get_ref throws if the stored value is not a string; the reader stores only strings under
    // Text keys.
    return required(find(key), key).get_ref<const std::string&>();
}

const std::vector<std::uint8_t>& CommandArgs::bytes(std::string_view key) const {
    return required(find(key), key).get_binary();
}

std::optional<std::string> CommandArgs::optional_text(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return std::nullopt;
    return value->get<std::string>();
}

std::optional<nlohmann::json> CommandArgs::optional_json(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return std::nullopt;
    return *value;
}

std::optional<TextMap> CommandArgs::optional_text_map(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return std::nullopt;
    // Converts the object to a std::map, which relies on the reader having checked that every
    // value is a string.
    return value->get<TextMap>();
}

}  // namespace velka::shell
