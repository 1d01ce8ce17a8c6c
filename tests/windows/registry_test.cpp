/*
 * Tests WindowsRegistry::read_value and the games text decoding against real registry keys. Values
 * are written with raw bytes under a fresh key per test, then read back. The tests require type
 * and bytes unchanged, values longer than a first buffer read whole, missing keys and values
 * giving nothing, and text decoded by type. The HKLM test also covers the 64-bit and 32-bit views.
 */
#include "games/registry_text.hpp"
#include "platform/windows/registry_windows.hpp"
#include "windows_test_support.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <vector>

namespace velka::platform::windows {
namespace {

using testing::unique_name;

// Encodes each UTF-16 unit low byte first. For example, L"A" gives 0x41, 0x00. A terminator is
// included only when the view holds one.
std::vector<std::uint8_t> utf16_bytes(std::wstring_view text) {
    std::vector<std::uint8_t> bytes;
    for (wchar_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    }
    return bytes;
}

class WindowsRegistryValues : public ::testing::Test {
  protected:
    // Each test gets its own key under HKEY_CURRENT_USER, kept open in `opened` for set().
    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, to_wide(key)->c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        // The handle is closed before the whole tree, including any subkeys, is deleted.
        RegCloseKey(opened);
        RegDeleteTreeW(HKEY_CURRENT_USER, to_wide(key)->c_str());
    }

    void set(const wchar_t* name, DWORD type, const std::vector<std::uint8_t>& data) {
        ASSERT_EQ(RegSetValueExW(opened, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
    }

    std::string key = "Software\\VelkaTests\\" + unique_name("registry");
    HKEY opened = nullptr;
    WindowsRegistry registry;
};

TEST_F(WindowsRegistryValues, HandsOverEveryTypeWithItsBytesAsStored) {
    const std::vector<std::uint8_t> dword{0x2A, 0, 0, 0};
    const std::vector<std::uint8_t> binary{1, 2, 3};
    const std::vector<std::uint8_t> qword{1, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const wchar_t* name;
        DWORD type;
        std::vector<std::uint8_t> data;
    } values[] = {
        {L"Sz", REG_SZ, utf16_bytes(std::wstring_view(L"C:\\Steam\0", 9))},
        {L"Expand", REG_EXPAND_SZ, utf16_bytes(std::wstring_view(L"%ProgramFiles%\\Steam\0", 21))},
        {L"Multi", REG_MULTI_SZ, utf16_bytes(std::wstring_view(L"a\0b\0\0", 5))},
        {L"Dword", REG_DWORD, dword},
        {L"Qword", REG_QWORD, qword},
        {L"Binary", REG_BINARY, binary},
        {L"OddText", REG_SZ, {'a', 0, 'b'}},
        {L"EmptyText", REG_SZ, {}},
        {L"", REG_SZ, utf16_bytes(std::wstring_view(L"default\0", 8))},
    };
    // Every value is written before any is read, so each read happens with all its neighbours
    // present.
    for (const auto& value : values) set(value.name, value.type, value.data);

    for (const auto& value : values) {
        const auto read = registry.read_value(RegistryRoot::current_user, key, to_utf8(value.name));
        ASSERT_TRUE(read) << to_utf8(value.name);
        EXPECT_EQ(read->type, value.type) << to_utf8(value.name);
        EXPECT_EQ(read->data, value.data) << to_utf8(value.name);
    }
}

TEST_F(WindowsRegistryValues, AValueLargerThanTheFirstBufferIsReadWhole) {
    std::wstring long_path(3000, L'p');
    // 3000 units plus the terminator make 3001 units, which is 6002 bytes; decoding drops the
    // terminator.
    long_path += L'\0';
    set(L"Long", REG_SZ, utf16_bytes(long_path));
    const auto read = registry.read_value(RegistryRoot::current_user, key, "Long");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->data.size(), 6002u);
    EXPECT_EQ(games::decode_registry_text(*read), std::string(3000, 'p'));
}

TEST_F(WindowsRegistryValues, MissingKeysAndValuesAreNothing) {
    // The key exists only under the current user. The last name carries an embedded NUL. Each
    // lookup must report nothing.
    EXPECT_FALSE(registry.read_value(RegistryRoot::current_user, key, "Absent"));
    EXPECT_FALSE(registry.read_value(RegistryRoot::current_user, key + "\\Absent", "Sz"));
    EXPECT_FALSE(registry.read_value(RegistryRoot::local_machine, key, "Sz"));
    EXPECT_FALSE(registry.read_value(RegistryRoot::current_user, key, std::string("Sz\0x", 4)));
}

TEST_F(WindowsRegistryValues, TextValuesDecodeByTheDetectionRules) {
    set(L"SteamPath", REG_SZ, utf16_bytes(std::wstring_view(L"c:/program files (x86)/steam\0", 29)));
    set(L"Install", REG_EXPAND_SZ, utf16_bytes(std::wstring_view(L"%ProgramFiles%\\Steam\0", 21)));
    set(L"Libraries", REG_MULTI_SZ, utf16_bytes(std::wstring_view(L"D:\\A\0E:\\B\0\0", 11)));
    set(L"Number", REG_DWORD, {1, 0, 0, 0});
    const auto text = [&](const char* name) {
        return games::read_registry_text(registry, RegistryRoot::current_user, key, name);
    };
    // REG_SZ and REG_EXPAND_SZ lose their terminator, and %ProgramFiles% is left unexpanded.
    // REG_MULTI_SZ strings are joined by newlines, and a REG_DWORD is not text, so it gives
    // nullopt.
    EXPECT_EQ(text("SteamPath"), "c:/program files (x86)/steam");
    EXPECT_EQ(text("Install"), "%ProgramFiles%\\Steam");
    EXPECT_EQ(text("Libraries"), "D:\\A\nE:\\B");
    EXPECT_EQ(text("Number"), std::nullopt);
}

TEST(WindowsRegistryMachine, ReadsTheMachinesKeysAndTheThirtyTwoBitViewOnlyThroughItsExplicitKey) {
    const std::wstring key = L"SOFTWARE\\VelkaTests\\" + *to_wide(unique_name("machine"));
    // Writes the same key and value name into the view chosen by `view`, under HKEY_LOCAL_MACHINE.
    // The length counts the terminator through wcslen + 1.
    const auto put = [&](REGSAM view, const wchar_t* text) {
        HKEY opened = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view,
                                  nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
        const auto bytes = utf16_bytes(std::wstring_view(text, std::wcslen(text) + 1));
        RegSetValueExW(opened, L"InstallPath", 0, REG_SZ, bytes.data(), static_cast<DWORD>(bytes.size()));
        RegCloseKey(opened);
    };
    put(KEY_WOW64_64KEY, L"C:\\Native");
    put(KEY_WOW64_32KEY, L"C:\\Wow");

    WindowsRegistry registry;
    const std::string native_key = to_utf8(key);
    // Inserts WOW6432Node after the leading SOFTWARE. For example, SOFTWARE\VelkaTests\x becomes
    // SOFTWARE\WOW6432Node\VelkaTests\x.
    const std::string wow_key = "SOFTWARE\\WOW6432Node" + native_key.substr(std::string("SOFTWARE").size());
    // The native path yields only the 64-bit value; the 32-bit value is reached only through the
    // WOW6432Node path.
    EXPECT_EQ(games::read_registry_text(registry, RegistryRoot::local_machine, native_key, "InstallPath"),
              "C:\\Native");
    EXPECT_EQ(games::read_registry_text(registry, RegistryRoot::local_machine, wow_key, "InstallPath"),
              "C:\\Wow");

    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
    // The 32-bit view's copy of the key is deleted separately, through KEY_WOW64_32KEY.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_32KEY, 0);
}

}  // namespace
}  // namespace velka::platform::windows
