#include "formats/strict_json.hpp"

#include "formats/json_key_set.hpp"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace velka::net {

namespace {

// nlohmann's id of the error for a number beyond the range of a double.
constexpr int kNumberOverflowError = 406;

// A number token that the reader cannot represent: its place among the document's numbers (0 for the
// first number token of the text) and its sign.
struct OverflowingNumber {
    std::size_t index;
    bool negative;
};

// Builds the value from nlohmann's SAX events and stops at the first event that breaks a rule. The SAX
// parser itself is iterative, so a hostile nesting depth cannot exhaust the stack before we refuse it.
template <class Json>
class StrictBuilder {
  public:
    using string_t = typename Json::string_t;
    using object_t = typename Json::object_t;

    StrictBuilder() = default;
    // The numbers at these places (in text order) stand in for overflowing ones and become infinities.
    explicit StrictBuilder(std::vector<OverflowingNumber> infinities) : infinities_(std::move(infinities)) {}

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(typename Json::number_integer_t value) { return add_number(Json(value)); }
    bool number_unsigned(typename Json::number_unsigned_t value) { return add_number(Json(value)); }
    bool number_float(typename Json::number_float_t value, const string_t& /*text*/) {
        return add_number(Json(value));
    }
    bool string(string_t& value) { return add(Json(std::move(value))); }
    bool binary(typename Json::binary_t& value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t /*size*/) {
        if (!enter()) return false;
        open_.push_back(add_container(Json::value_t::object));
        if constexpr (kKeepsOrder) objects_.push_back({JsonKeySet(), members_.size()});
        return true;
    }
    bool key(string_t& name) {
        if (!is_new_key(name)) {
            return refuse(JsonError::Kind::duplicate_key, "duplicate key \"" + name + "\"");
        }
        pending_key_ = std::move(name);
        return true;
    }
    bool end_object() {
        if constexpr (kKeepsOrder) {
            close_object(open_.back()->template get_ref<object_t&>());
        }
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
        if (error.id == kNumberOverflowError) number_overflow_ = true;
        return refuse(JsonError::Kind::syntax, error.what());
    }

    std::optional<JsonError>& error() { return error_; }
    // The text held a number beyond the range of a double (it was refused).
    bool number_overflow() const { return number_overflow_; }
    Json& root() { return root_; }

  private:
    // ordered_json's objects are vectors in text order, json's are sorted trees.
    static constexpr bool kKeepsOrder = requires(object_t & object) { object.reserve(1); };

    // A tree finds the key's place at once, and the member goes right there, with no set of keys beside
    // it. Each member of an ordered object waits in members_ until the object closes (see close_object),
    // its key in the object's set.
    bool is_new_key(const string_t& name) {
        if constexpr (kKeepsOrder) {
            auto& object = objects_.back();
            const auto key_at = [this, first = object.first](std::size_t i) -> const string_t& {
                return members_[first + i].first;
            };
            return object.keys.insert(name, members_.size() - object.first, key_at);
        } else {
            auto& object = open_.back()->template get_ref<object_t&>();
            pending_place_ = object.lower_bound(name);
            return pending_place_ == object.end() || pending_place_->first != name;
        }
    }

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
    bool add_number(Json&& value) {
        const std::size_t index = numbers_seen_++;
        if (next_infinity_ < infinities_.size() && infinities_[next_infinity_].index == index) {
            constexpr double kInfinity = std::numeric_limits<double>::infinity();
            return add(Json(infinities_[next_infinity_++].negative ? -kInfinity : kInfinity));
        }
        return add(std::move(value));
    }
    Json* add_container(typename Json::value_t type) { return place(Json(type)); }

    // Only the innermost open container ever grows, so the pointers to the open ones stay valid: an open
    // object's members grow only while it is the innermost one.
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
        if constexpr (kKeepsOrder) {
            members_.emplace_back(std::move(pending_key_), std::move(value));
            return &members_.back().second;
        } else {
            // Nothing was added to this object since its key was read: the place found then still holds.
            auto& object = parent.template get_ref<object_t&>();
            return &object.emplace_hint(pending_place_, std::move(pending_key_), std::move(value))->second;
        }
    }

    // An ordered object's members wait until it closes: ordered_map finds a key by searching its whole
    // vector (emplace does so for every member), and grows by copying its members, keys being const:
    // both make an object of n members cost n^2. The keys are known to be distinct, so the object is
    // sized once and filled by appending.
    void close_object(object_t& object) {
        const auto first = members_.begin() + static_cast<std::ptrdiff_t>(objects_.back().first);
        object.reserve(static_cast<std::size_t>(members_.end() - first));
        for (auto member = first; member != members_.end(); ++member) {
            object.emplace_back(std::move(member->first), std::move(member->second));
        }
        members_.erase(first, members_.end());
        objects_.pop_back();
    }

    // An open ordered object: the keys of its members, which start at `first` in members_.
    struct OpenObject {
        JsonKeySet keys;
        std::size_t first;
    };

    Json root_;
    std::vector<Json*> open_;
    // ordered_json only: one per open object, and the members of them all, innermost last. A deque grows
    // at its end without moving what it holds, so the open containers among them stay where they are.
    std::vector<OpenObject> objects_;
    std::deque<std::pair<string_t, Json>> members_;
    string_t pending_key_;
    // json only: where the pending key goes in the innermost open object
    typename object_t::iterator pending_place_;
    std::optional<JsonError> error_;
    bool number_overflow_ = false;
    std::vector<OverflowingNumber> infinities_;
    std::size_t next_infinity_ = 0;
    std::size_t numbers_seen_ = 0;
};

// The length of the number token (JSON's grammar, longest match) at the start of `text`; 0 when none is
// there. Such a token can only be followed by a character that ends it, as in nlohmann's lexer.
std::size_t number_token_length(std::string_view text) {
    const auto digit = [text](std::size_t at) {
        return at < text.size() && text[at] >= '0' && text[at] <= '9';
    };
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    if (!digit(at)) return 0;
    if (text[at] == '0') {
        ++at;
    } else {
        while (digit(at)) ++at;
    }
    if (at < text.size() && text[at] == '.') {
        if (!digit(at + 1)) return 0;
        for (++at; digit(at);) ++at;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (!digit(exponent)) return 0;
        for (at = exponent; digit(at);) ++at;
    }
    return at;
}

// Whether nlohmann's lexer refuses the token as too large: it reads numbers with strtod in the current
// locale, after putting the locale's decimal point in place of '.'.
bool overflows_double(std::string_view token) {
    const std::lconv* locale = std::localeconv();
    const char point = locale == nullptr || locale->decimal_point == nullptr ? '.' : *locale->decimal_point;
    std::string text(token);
    for (char& c : text) {
        if (c == '.') c = point;
    }
    return !std::isfinite(std::strtod(text.c_str(), nullptr));
}

struct ReadableNumbers {
    std::string text;
    std::vector<OverflowingNumber> overflowing;
};

// The text with every overflowing number token replaced by 0, and where those tokens were. Strings are
// skipped whole, so digits inside them are never taken for numbers.
ReadableNumbers replace_overflowing_numbers(std::string_view text) {
    ReadableNumbers result;
    result.text.reserve(text.size());
    std::size_t numbers = 0;
    bool in_string = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (in_string) {
            const std::size_t length = c == '\\' && at + 1 < text.size() ? 2 : 1;
            if (c == '"') in_string = false;
            result.text.append(text.substr(at, length));
            at += length;
            continue;
        }
        const std::size_t length =
            c == '-' || (c >= '0' && c <= '9') ? number_token_length(text.substr(at)) : 0;
        if (length == 0) {
            if (c == '"') in_string = true;
            result.text += c;
            ++at;
            continue;
        }
        const auto token = text.substr(at, length);
        if (overflows_double(token)) {
            result.overflowing.push_back({numbers, c == '-'});
            result.text += '0';
        } else {
            result.text.append(token);
        }
        ++numbers;
        at += length;
    }
    return result;
}

template <class Json>
Result<Json, JsonError> parse_with(std::string_view text, StrictBuilder<Json>& builder) {
    const bool complete =
        Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                        /*strict=*/true, /*ignore_comments=*/false);
    if (builder.error()) return fail(std::move(*builder.error()));
    if (!complete) return fail(JsonError{JsonError::Kind::syntax, "incomplete JSON text"});
    return std::move(builder.root());
}

template <class Json>
Result<Json, JsonError> parse_strict(std::string_view text, JsonNumberOverflow overflow) {
    // nlohmann's lexer takes a NUL byte for the end of the input and would accept "1\0garbage". A raw NUL
    // is never valid JSON text (inside a string it must be escaped), so refuse it outright.
    if (text.find('\0') != std::string_view::npos) {
        return fail(JsonError{JsonError::Kind::syntax, "NUL byte in JSON text"});
    }
    try {
        StrictBuilder<Json> builder;
        auto parsed = parse_with(text, builder);
        if (parsed.ok() || !builder.number_overflow() || overflow == JsonNumberOverflow::refuse)
            return parsed;
        // nlohmann refuses such a number outright; read the text again with each one replaced by a
        // number it takes, and put the infinity in its place.
        auto readable = replace_overflowing_numbers(text);
        StrictBuilder<Json> tolerant(std::move(readable.overflowing));
        return parse_with(std::string_view(readable.text), tolerant);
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

Result<nlohmann::json, JsonError> parse_json_strict(std::string_view text, JsonNumberOverflow overflow) {
    return parse_strict<nlohmann::json>(text, overflow);
}

Result<nlohmann::ordered_json, JsonError> parse_ordered_json_strict(std::string_view text,
                                                                    JsonNumberOverflow overflow) {
    return parse_strict<nlohmann::ordered_json>(text, overflow);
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
