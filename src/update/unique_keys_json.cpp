/*
 * Parses JSON with nlohmann's callback parser and tracks the member names of each open object to
 * catch any repeated key. A syntax error is reported in preference to a duplicate key.
 */
#include "update/unique_keys_json.hpp"

#include <set>
#include <string>
#include <vector>

namespace velka::update {

Result<nlohmann::json, JsonFault> parse_json_with_unique_keys(std::string_view text) {
    // The parser reports events in document order, so the objects being read form a stack.
    std::vector<std::set<std::string>> open_objects;
    bool duplicate = false;

    // Returning true keeps every value, so the callback only observes the parse. Depth is unused
    // because the stack of sets already follows the nesting.
    const auto on_event = [&](int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
                open_objects.emplace_back();
                break;
            case Event::object_end:
                if (!open_objects.empty()) open_objects.pop_back();
                break;
            case Event::key:
                // insert returns false for a name already in the innermost object. The same name
                // in sibling or nested objects is allowed, since each object_start pushes a fresh
                // set.
                if (!open_objects.empty() && !open_objects.back().insert(parsed.get<std::string>()).second) {
                    duplicate = true;
                }
                break;
            default:
                break;
        }
        return true;
    };

    auto document = nlohmann::json::parse(text.begin(), text.end(), on_event, /*allow_exceptions=*/false);
    if (document.is_discarded()) return fail(JsonFault::syntax);
    // Parsing continues past a duplicate, so a document that is both duplicated and malformed
    // reports syntax.
    if (duplicate) return fail(JsonFault::duplicate_key);
    return document;
}

}  // namespace velka::update
