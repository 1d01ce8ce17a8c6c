#include "formats/strict_json.hpp"

#include <new>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace velka::net {

namespace {

// Builds the value from nlohmann's SAX events and stops at the first event that breaks a rule. The SAX
// parser itself is iterative, so a hostile nesting depth cannot exhaust the stack before we refuse it.
template <class Json>
class StrictBuilder {
  public:
    using string_t = typename Json::string_t;

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(typename Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(typename Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(typename Json::number_float_t value, const string_t& /*text*/) {
        return add(Json(value));
    }
    bool string(string_t& value) { return add(Json(std::move(value))); }
    bool binary(typename Json::binary_t& value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t /*size*/) {
        if (!enter()) return false;
        open_.push_back(add_container(Json::value_t::object));
        keys_.emplace_back();
        return true;
    }
    bool key(string_t& name) {
        if (!keys_.back().insert(name).second) {
            return refuse(JsonError::Kind::duplicate_key, "duplicate key \"" + name + "\"");
        }
        pending_key_ = std::move(name);
        return true;
    }
    bool end_object() {
        keys_.pop_back();
        return leave();
    }
    bool start_array(std::size_t /*size*/) {
        if (!enter()) return false;
        open_.push_back(add_container(Json::value_t::array));
        return true;
    }
    bool end_array() { return leave(); }

    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/, const Exception& error) {
        return refuse(JsonError::Kind::syntax, error.what());
    }

    std::optional<JsonError>& error() { return error_; }
    Json& root() { return root_; }

  private:
    bool enter() {
        if (open_.size() >= kMaxJsonDepth) {
            return refuse(JsonError::Kind::too_deep, "nesting deeper than " + std::to_string(kMaxJsonDepth));
        }
        return true;
    }
    bool leave() {
        open_.pop_back();
        return true;
    }
    bool refuse(JsonError::Kind kind, std::string detail) {
        if (!error_) error_ = JsonError{kind, std::move(detail)};
        return false;
    }

    bool add(Json&& value) {
        place(std::move(value));
        return true;
    }
    Json* add_container(typename Json::value_t type) { return place(Json(type)); }

    // Only the innermost open container ever grows, so the pointers to the open ones stay valid.
    Json* place(Json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            auto& array = parent.template get_ref<typename Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto& object = parent.template get_ref<typename Json::object_t&>();
        return &object.emplace(std::move(pending_key_), std::move(value)).first->second;
    }

    Json root_;
    std::vector<Json*> open_;
    std::vector<std::unordered_set<string_t>> keys_;
    string_t pending_key_;
    std::optional<JsonError> error_;
};

template <class Json>
Result<Json, JsonError> parse_strict(std::string_view text) {
    // nlohmann's lexer takes a NUL byte for the end of the input and would accept "1\0garbage". A raw NUL
    // is never valid JSON text (inside a string it must be escaped), so refuse it outright.
    if (text.find('\0') != std::string_view::npos) {
        return fail(JsonError{JsonError::Kind::syntax, "NUL byte in JSON text"});
    }
    try {
        StrictBuilder<Json> builder;
        const bool complete =
            Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                            /*strict=*/true, /*ignore_comments=*/false);
        if (builder.error()) return fail(std::move(*builder.error()));
        if (!complete) return fail(JsonError{JsonError::Kind::syntax, "incomplete JSON text"});
        return std::move(builder.root());
    } catch (const std::bad_alloc&) {
        return fail(JsonError{JsonError::Kind::no_memory, "out of memory"});
    } catch (const std::exception& error) {
        // The builder throws nothing else on its own; keep the promise of no exceptions all the same.
        return fail(JsonError{JsonError::Kind::syntax, error.what()});
    }
}

template <class Json>
std::string dump(const Json& value, bool ascii) {
    return value.dump(-1, ' ', ascii, Json::error_handler_t::replace);
}

}  // namespace

Result<nlohmann::json, JsonError> parse_json_strict(std::string_view text) {
    return parse_strict<nlohmann::json>(text);
}

Result<nlohmann::ordered_json, JsonError> parse_ordered_json_strict(std::string_view text) {
    return parse_strict<nlohmann::ordered_json>(text);
}

std::string to_json_text(const nlohmann::json& value) {
    return dump(value, false);
}
std::string to_json_text(const nlohmann::ordered_json& value) {
    return dump(value, false);
}
std::string to_json_text_ascii(const nlohmann::json& value) {
    return dump(value, true);
}
std::string to_json_text_ascii(const nlohmann::ordered_json& value) {
    return dump(value, true);
}

}  // namespace velka::net
