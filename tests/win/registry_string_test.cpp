// ReadRegistryString against the real registry: values that are missing, of
// another type, too long, or stored with and without their terminator.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/registry_string.h"
#include "platform/win_handles.h"

namespace {

const wchar_t kTestKey[] = L"Software\\kavrin-tests\\platform-helpers";

struct StoredValue {
    const wchar_t* name;
    DWORD type;
    std::wstring text;  // stored as its units, with a terminator when `terminated`
    bool terminated;
    bool readable;
    const wchar_t* read;  // what the reader gives back
};

TEST(ReadRegistryString, ReadsWholeTextsAndRefusesEverythingElse) {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
    RegKey key;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.receive(), nullptr),
        ERROR_SUCCESS);

    constexpr size_t kUnits = 8;  // 7 units of text and the terminator
    const StoredValue values[] = {
        {L"terminated", REG_SZ, L"D:\\Apps", true, true, L"D:\\Apps"},
        {L"unterminated", REG_SZ, L"D:\\Apps", false, true, L"D:\\Apps"},
        {L"expandable", REG_EXPAND_SZ, L"%TMP%", true, true, L"%TMP%"},
        {L"one too long", REG_SZ, L"D:\\Apps1", false, false, L""},
        {L"far too long", REG_SZ, std::wstring(300, L'x'), true, false, L""},
        {L"a number", REG_DWORD, L"ab", false, false, L""},
        {L"binary", REG_BINARY, L"abc", true, false, L""},
    };
    for (const StoredValue& v : values) {
        const DWORD bytes = static_cast<DWORD>((v.text.size() + (v.terminated ? 1 : 0)) * sizeof(wchar_t));
        ASSERT_EQ(RegSetValueExW(key.get(), v.name, 0, v.type, reinterpret_cast<const BYTE*>(v.text.c_str()), bytes),
                  ERROR_SUCCESS)
            << v.name;
    }

    for (const StoredValue& v : values) {
        wchar_t out[kUnits];
        for (wchar_t& unit : out) unit = L'?';
        EXPECT_EQ(ReadRegistryString(key.get(), v.name, out, kUnits), v.readable) << v.name;
        EXPECT_STREQ(out, v.read) << v.name;
    }
    wchar_t out[kUnits] = L"old";
    EXPECT_FALSE(ReadRegistryString(key.get(), L"no such value", out, kUnits));
    EXPECT_STREQ(out, L"");

    key.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestKey);
}

}  // namespace
