#pragma once
// The arguments of one command call after the argument reader has checked them against the command's
// declared list, and that list's vocabulary.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::shell {

enum class ArgKind {
    State,            // shared state (`tokens`, `pending`), taken from AppState, never from the JSON
    Text,             // a required JSON text
    OptionalText,     // a JSON text; absent or null is none
    OptionalJson,     // any JSON value; absent or null is none
    OptionalTextMap,  // an object whose values are texts; absent or null is none
    Base64Bytes,  // a required JSON text of standard base64 that decodes to exactly `ArgSpec::bytes` bytes
};

struct ArgSpec {
    std::string_view key;
    ArgKind kind;
    std::size_t bytes = 0;  // Base64Bytes only
};

using TextMap = std::map<std::string, std::string>;

// Holds only checked values: a present key has its declared type, and none is simply not stored.
// Asking for a key the command did not declare is a programming error and throws.
class CommandArgs {
  public:
    const std::string& text(std::string_view key) const;
    std::optional<std::string> optional_text(std::string_view key) const;
    std::optional<nlohmann::json> optional_json(std::string_view key) const;
    std::optional<TextMap> optional_text_map(std::string_view key) const;
    // The decoded bytes of a Base64Bytes argument.
    const std::vector<std::uint8_t>& bytes(std::string_view key) const;

    // Used by the reader only.
    void put(std::string_view key, nlohmann::json value);

  private:
    const nlohmann::json* find(std::string_view key) const;

    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace velka::shell
