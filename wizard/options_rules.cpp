/*
 * Applies the options page's folder rules to code page 936 bytes. It trims a typed folder's final
 * separator and blanks, scans for forbidden characters while stepping over double-byte characters,
 * tests the drive form, and joins a browsed folder with the product key.
 */
#include "wizard/options_rules.h"

#include "platform/bounded_string.h"
#include "platform/join_path.h"

namespace {

// Enter trims only texts of at least this many bytes, so "C:\" stays.
constexpr size_t kEnterTrimMinBytes = 5;

bool IsPageForbidden(char c) {
    switch (c) {
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
    }
    return false;
}

}  // namespace

void TrimTypedFolder(DirBytes& dir, InstallTrigger trigger) {
    const size_t length = DirLength(dir);
    const bool separated =
        length != 0 && dir[length - 1] == '\\' && !(trigger == InstallTrigger::Enter && length < kEnterTrimMinBytes);
    const unsigned char before = length < 2 ? 0 : static_cast<unsigned char>(dir[length - 2]);
    if (separated && (length < 2 || (before >= 1 && before <= 127))) dir[length - 1] = 0;
    TrimTrailingBlanks(dir);
}

bool HasForbiddenPageCharacter(const char* dir) {
    for (size_t i = 0; dir[i] != 0;) {
        // A lead byte that is followed by the terminator is read as one byte, so the scan never
        // steps past the end.
        if (IsLeadByte936(static_cast<unsigned char>(dir[i])) && dir[i + 1] != 0) {
            i += 2;
            continue;
        }
        // i >= 3 skips the colon of "C:\", so a ':' at byte 1 is never flagged.
        if (i >= 3 && IsPageForbidden(dir[i])) return true;
        ++i;
    }
    return false;
}

// Short-circuiting keeps every read inside the text: byte 2 is read only when byte 1 is ':', which
// is not the terminator.
bool HasDriveForm(const char* dir) { return dir[0] != 0 && dir[1] == ':' && dir[2] == '\\'; }

bool StoreChosenFolder(DirBytes& dir, const char* chosen, const char* productKey) {
    BoundedString<char, kNameBytes> joined;
    // A null or empty key falls back to the default folder name. Both the join and the store must
    // succeed.
    return JoinPath(chosen, productKey != nullptr && productKey[0] != 0 ? productKey : "kavrin", joined) &&
           StoreDir(dir, joined.c_str());
}
