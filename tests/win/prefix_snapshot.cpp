/*
 * Records machine state as maps of text so tests can compare a before copy and an after copy with
 * Differences. SnapshotFiles recurses through a folder tree, keying each entry by its upper-cased
 * full path and storing either a folder marker or the file's size and content hash.
 * SnapshotInstallerKeys walks fixed registry keys the same way, keying each value by a root label,
 * the upper-cased key path and the value name. PendingDeletions reads the Session Manager's
 * pending rename list and keeps only the sources whose target is empty. The only state the helpers
 * share is the static read buffers in ContentHash and WalkKey.
 */
#include "tests/win/prefix_snapshot.h"

#include <windows.h>

#include <cwctype>

#include "platform/win_handles.h"

namespace {

// Upper-cases each unit with towupper, so keys from separate walks compare case-blind, both with
// each other and with the upper-case `skipped` set.
std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// 64-bit FNV-1a of the file's bytes, in hex; "unreadable" when it cannot be
// opened (a file another program holds without read sharing).
std::string ContentHash(const std::wstring& path) {
    // All three sharing flags let the open succeed on files that other processes hold open for
    // writing or deleting; only a holder that denies read sharing yields "unreadable".
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return "unreadable";
    // These are the FNV-1a offset basis and prime: each byte is XORed in, then the hash is
    // multiplied, wrapping at 64 bits. An empty file never enters the loop and keeps the basis as
    // its hash.
    unsigned long long hash = 1469598103934665603ull;
    static char buffer[1 << 16];
    DWORD got = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 1099511628211ull;
        }
    }
    char text[17];
    // The hash is printed as two zero-padded 32-bit halves, so the text is always 16 hex digits,
    // and `text` holds those plus the terminator.
    wsprintfA(text, "%08lx%08lx", static_cast<unsigned long>(hash >> 32), static_cast<unsigned long>(hash));
    return text;
}

void Walk(const std::wstring& folder, const std::set<std::wstring>& skipped, FileSnapshot& out) {
    WIN32_FIND_DATAW found;
    FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!find) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        const std::wstring key = Upper(path);
        // The skip check comes before the folder test, so a skipped folder is neither recorded nor
        // entered; a file whose path is in `skipped` is dropped too.
        if (skipped.count(key) != 0) continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            out[key] = "folder";
            // A link is recorded, never followed.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) Walk(path, skipped, out);
        } else {
            const unsigned long long size =
                (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
            out[key] = std::to_string(size) + " " + ContentHash(path);
        }
    } while (FindNextFileW(find.get(), &found));
}

// Writes two lowercase digits per byte, high nibble first: the bytes 0x0A 0xFF become "0aff".
std::string Hex(const BYTE* bytes, DWORD size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (DWORD i = 0; i < size; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 15]);
    }
    return text;
}

// A key that is missing or cannot be opened in this view adds no entries, not even its "key"
// marker.
void WalkKey(HKEY root, const std::wstring& rootName, const std::wstring& key, REGSAM view, bool subKeys,
             RegistrySnapshot& out) {
    RegKey opened;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, opened.receive()) != ERROR_SUCCESS) return;
    // The key path is upper-cased, but the value names appended to this prefix keep their stored
    // case.
    const std::wstring prefix = rootName + L"\\" + Upper(key) + L"\\";
    out[prefix] = "key";
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameUnits = 16384, type = 0, size = 0;
        static BYTE data[1 << 16];
        size = sizeof data;
        if (RegEnumValueW(opened.get(), i, name, &nameUnits, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        out[prefix + name] = std::to_string(type) + ":" + Hex(data, size);
    }
    // Only the top-level call can pass false; every recursive call walks sub-keys, so the tovel
    // and Uninstall trees are taken whole.
    if (!subKeys) return;
    std::vector<std::wstring> children;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD units = 256;
        if (RegEnumKeyExW(opened.get(), i, name, &units, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        children.push_back(name);
    }
    for (const std::wstring& child : children) WalkKey(root, rootName, key + L"\\" + child, view, true, out);
}

}  // namespace

FileSnapshot SnapshotFiles(const std::wstring& root, const std::set<std::wstring>& skipped) {
    FileSnapshot out;
    Walk(root, skipped, out);
    return out;
}

// HKLM keys are read through the 32-bit view and labelled "HKLM32". Both Run keys are read without
// their sub-keys; the other two keys are read with all of theirs.
RegistrySnapshot SnapshotInstallerKeys() {
    RegistrySnapshot out;
    const wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    WalkKey(HKEY_LOCAL_MACHINE, L"HKLM32", L"SOFTWARE\\tovel", KEY_WOW64_32KEY, true, out);
    WalkKey(HKEY_LOCAL_MACHINE, L"HKLM32", L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", KEY_WOW64_32KEY,
            true, out);
    WalkKey(HKEY_LOCAL_MACHINE, L"HKLM32", kRun, KEY_WOW64_32KEY, false, out);
    WalkKey(HKEY_CURRENT_USER, L"HKCU", kRun, 0, false, out);
    return out;
}

std::set<std::wstring> PendingDeletions() {
    std::set<std::wstring> pending;
    RegKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ,
                      key.receive()) != ERROR_SUCCESS) {
        return pending;
    }
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return pending;
    }
    // Two extra zeroed units past the reported size mean the find below always meets a NUL, even
    // if the stored list lacks its final terminators.
    std::wstring data(size / sizeof(wchar_t) + 2, L'\0');
    if (RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
        return pending;
    }
    // Pairs of texts: the source, then the target (empty: delete).
    std::vector<std::wstring> texts;
    for (size_t at = 0; at < size / sizeof(wchar_t);) {
        const size_t end = data.find(L'\0', at);
        texts.push_back(data.substr(at, end - at));
        at = end + 1;
    }
    // The condition i + 1 < size drops a trailing text that has no partner, such as the empty one
    // left by the list's final terminator.
    for (size_t i = 0; i + 1 < texts.size(); i += 2) {
        std::wstring source = texts[i];
        if (source.empty()) continue;
        if (source.rfind(L"\\??\\", 0) == 0) source.erase(0, 4);
        if (texts[i + 1].empty()) pending.insert(Upper(source));
    }
    return pending;
}
