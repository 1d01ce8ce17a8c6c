/*
 * Reads one registry value. The key is opened read-only under the chosen root and held by OpenKey
 * until return. RegQueryValueExW then fills a buffer that starts at 2048 bytes and is enlarged to
 * the size the call asks for whenever the value does not fit.
 */
#include "platform/windows/registry_windows.hpp"

#include "platform/windows/wide_text.hpp"

#include <windows.h>

namespace velka::platform::windows {

namespace {

constexpr DWORD kFirstBufferBytes = 2048;
// A value that keeps growing between the queries is given up on after this many.
constexpr int kMaxQueries = 4;

HKEY root_key(RegistryRoot root) {
    return root == RegistryRoot::current_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

class OpenKey {
  public:
    explicit OpenKey(HKEY key) : key_(key) {}
    ~OpenKey() { RegCloseKey(key_); }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY get() const { return key_; }

  private:
    HKEY key_;
};

}  // namespace

std::optional<RegistryValue> WindowsRegistry::read_value(RegistryRoot root, std::string_view key,
                                                         std::string_view name) {
    const auto wide_key = to_wide(key);
    const auto wide_name = to_wide(name);
    if (!wide_key || !wide_name) return std::nullopt;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root_key(root), wide_key->c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return std::nullopt;
    const OpenKey open_key(opened);

    RegistryValue value;
    value.data.resize(kFirstBufferBytes);
    // If the fourth query still answers ERROR_MORE_DATA, the loop ends and nothing is returned.
    for (int query = 0; query < kMaxQueries; ++query) {
        DWORD type = 0;
        auto size = static_cast<DWORD>(value.data.size());
        const LSTATUS status =
            RegQueryValueExW(open_key.get(), wide_name->c_str(), nullptr, &type, value.data.data(), &size);
        if (status == ERROR_MORE_DATA) {
            // On ERROR_MORE_DATA the call has set size to the bytes it needs, so a 5000-byte value
            // grows the buffer from 2048 to 5000 bytes before the next query.
            value.data.resize(size);
            continue;
        }
        if (status != ERROR_SUCCESS) return std::nullopt;
        value.type = type;
        // Shrinks the buffer to the bytes actually stored, so data holds the value and nothing
        // more.
        value.data.resize(size);
        return value;
    }
    return std::nullopt;
}

}  // namespace velka::platform::windows
