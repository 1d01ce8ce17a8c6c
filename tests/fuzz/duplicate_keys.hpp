#pragma once
// Whether a JSON text names one key twice in one object, found by a SAX pass of the fuzz targets' own and
// not by the readers' key handling: a reader that took such a text would have had to pick one of the two
// values, so every strict reader must refuse it. Keys are compared after their escapes are decoded
// ("a" and "\u0061" are one key). A text that stops being JSON before its second use of a key does not
// count: the readers refuse it anyway.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velka::fuzz {

class DuplicateKeyFinder final : public nlohmann::json_sax<nlohmann::json> {
  public:
    bool found() const { return found_; }

    bool start_object(std::size_t /*size*/) override {
        open_.emplace_back();
        return true;
    }
    bool key(string_t& name) override {
        found_ = !open_.back().insert(name).second;
        return !found_;
    }
    bool end_object() override {
        open_.pop_back();
        return true;
    }

    bool null() override { return true; }
    bool boolean(bool /*value*/) override { return true; }
    bool number_integer(number_integer_t /*value*/) override { return true; }
    bool number_unsigned(number_unsigned_t /*value*/) override { return true; }
    bool number_float(number_float_t /*value*/, const string_t& /*text*/) override { return true; }
    bool string(string_t& /*value*/) override { return true; }
    bool binary(binary_t& /*value*/) override { return true; }
    bool start_array(std::size_t /*size*/) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) override {
        return false;
    }

  private:
    // The keys seen so far in each object still open, innermost last.
    std::vector<std::unordered_set<string_t>> open_;
    bool found_ = false;
};

inline bool has_duplicate_key(std::string_view text) {
    DuplicateKeyFinder finder;
    nlohmann::json::sax_parse(text.begin(), text.end(), &finder, nlohmann::json::input_format_t::json,
                              /*strict=*/false);
    return finder.found();
}

}  // namespace velka::fuzz
