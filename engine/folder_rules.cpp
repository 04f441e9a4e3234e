#include "engine/folder_rules.h"

#include "platform/lead_byte.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsForbidden(unsigned char c) {
    return c < 0x20 || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*';
}

// A name that Windows would store without its last character: it ends in a
// dot or a blank and is neither "." nor "..".
bool EndsBadly(const char* name, size_t length, char last) {
    if (length == 0 || (last != '.' && last != ' ')) return false;
    const bool dots = (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.');
    return !dots;
}

}  // namespace

FolderTextVerdict CheckFolderText(const char* text, FinalDots finalDots) {
    if (text[0] == 0) return FolderTextVerdict::Empty;
    if (IsSeparator(text[0]) && IsSeparator(text[1])) return FolderTextVerdict::DeviceOrNetwork;

    size_t nameStart = 0;
    char last = 0;  // last single-byte character of the current name, 0 after a double-byte one
    size_t i = 0;
    while (text[i] != 0) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsLeadByte936(c) && text[i + 1] != 0) {
            last = 0;
            i += 2;
            continue;
        }
        if (IsSeparator(text[i])) {
            if (EndsBadly(text + nameStart, i - nameStart, last)) return FolderTextVerdict::NameEndsWithDotOrBlank;
            nameStart = i + 1;
            last = 0;
            ++i;
            continue;
        }
        if (IsForbidden(c)) return FolderTextVerdict::ForbiddenCharacter;
        if (c == ':' && !(i == 1 && IsAsciiLetter(text[0]))) return FolderTextVerdict::ForbiddenCharacter;
        last = text[i];
        ++i;
    }
    if (EndsBadly(text + nameStart, i - nameStart, last) && !(finalDots == FinalDots::LeftToWindows && last == '.')) {
        return FolderTextVerdict::NameEndsWithDotOrBlank;
    }
    return FolderTextVerdict::Usable;
}

bool IsDriveRoot(const char* text) {
    if (!IsAsciiLetter(text[0]) || text[1] != ':') return false;
    return text[2] == 0 || (IsSeparator(text[2]) && text[3] == 0);
}

namespace {

// "0"-"9", "a"-"f" or "A"-"F" (a letter's case bit, 0x20, set first).
bool IsHexDigit(char16_t c) {
    return static_cast<uint16_t>(c - u'0') < 10 || static_cast<uint16_t>((c | 0x20) - u'a') < 6;
}

// True when `name` (`units` UTF-16 units) is exactly a volume's root as the
// mount manager writes it: the 49 units of kVolumeRoot, each "x" there a
// hexadecimal digit of the GUID. Anything after the root's "\" is a folder
// on that volume.
bool IsVolumeRoot(const char16_t* name, size_t units) {
    static const char16_t kVolumeRoot[] = u"\\??\\Volume{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}\\";
    if (units != sizeof kVolumeRoot / sizeof kVolumeRoot[0] - 1) return false;
    for (size_t i = 0; i < units; ++i) {
        if (kVolumeRoot[i] == u'x' ? !IsHexDigit(name[i]) : name[i] != kVolumeRoot[i]) return false;
    }
    return true;
}

}  // namespace

bool RefusesReparsePoint(uint32_t tag, const char16_t* substituteName, size_t units) {
    if (tag == 0) return true;
    if (tag == kReparseTagMountPoint) return substituteName == nullptr || !IsVolumeRoot(substituteName, units);
    return (tag & kReparseTagNameSurrogate) != 0;
}

bool MountPointSubstituteName(const uint8_t* data, size_t bytes, size_t& offset, size_t& units) {
    // Tag (4 bytes), data length and reserved (2 each), then the offsets and
    // lengths of the substitute and print names (2 each), then the names.
    constexpr size_t kNamesAt = 16;
    if (bytes < kNamesAt) return false;
    const size_t nameOffset = data[8] | static_cast<size_t>(data[9]) << 8;
    const size_t nameBytes = data[10] | static_cast<size_t>(data[11]) << 8;
    if (nameOffset % 2 != 0 || nameBytes % 2 != 0 || nameOffset + nameBytes > bytes - kNamesAt) return false;
    offset = kNamesAt + nameOffset;
    units = nameBytes / 2;
    return true;
}

const char* FolderTextVerdictReason(FolderTextVerdict verdict) {
    switch (verdict) {
        case FolderTextVerdict::Usable:
            return "usable";
        case FolderTextVerdict::Empty:
            return "the folder is empty";
        case FolderTextVerdict::ForbiddenCharacter:
            return "the folder holds a character Windows forbids in paths";
        case FolderTextVerdict::DeviceOrNetwork:
            return "the folder is a device, namespace or network path";
        case FolderTextVerdict::NameEndsWithDotOrBlank:
            return "a name in the folder ends with a dot or a blank";
    }
    return "refused";
}
