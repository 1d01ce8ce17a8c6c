/*
 * Keeps every value in one map keyed by root, folded key path and folded value name, behind one
 * mutex so the test and the code under test can use it from several threads. set_text encodes text
 * into the bytes a registry read would return, and read_value answers with a copy of the stored
 * value.
 */
#pragma once
// Test double: a registry held in memory. Key paths compare ignoring ASCII letter case, as Windows does.

#include "platform/registry.hpp"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace velka::platform {

class FakeRegistry final : public Registry {
  public:
    void set(RegistryRoot root, std::string_view key, std::string_view name, RegistryValue value) {
        std::lock_guard lock(mutex_);
        values_[{root, fold(key), fold(name)}] = std::move(value);
    }

    // A text value stored the way Windows stores it: UTF-16LE with its terminating NUL.
    void set_text(RegistryRoot root, std::string_view key, std::string_view name, std::u16string_view text,
                  std::uint32_t type = registry_type::kString) {
        RegistryValue value{type, {}};
        for (char16_t unit : text) {
            // Low byte first: "Hi" gives 48 00 69 00, and the two NULs after the loop end it,
            // giving 48 00 69 00 00 00.
            value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        value.data.push_back(0);
        value.data.push_back(0);
        set(root, key, name, std::move(value));
    }

    std::optional<RegistryValue> read_value(RegistryRoot root, std::string_view key,
                                            std::string_view name) override {
        std::lock_guard lock(mutex_);
        const auto it = values_.find({root, fold(key), fold(name)});
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

  private:
    // Folds only A to Z, so letters outside ASCII keep their case and must match exactly.
    static std::string fold(std::string_view text) {
        std::string folded(text);
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return folded;
    }

    std::mutex mutex_;
    std::map<std::tuple<RegistryRoot, std::string, std::string>, RegistryValue> values_;
};

}  // namespace velka::platform
